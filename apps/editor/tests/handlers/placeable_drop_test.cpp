// Which dropped files are placed as layers on the canvas: every openable picture format
// in any letter case, never the native document (it opens in a tab of its own), camera
// raw only when its library is there.
#include <gtest/gtest.h>

#include "handlers/file_place_commands.h"
#include "io/raw/camera_raw.h"

namespace orvane {
namespace {

TEST(PlaceableDrop, OpenablePicturesButNotTheNativeDocument) {
    const struct {
        const char* path;
        bool placed;
    } cases[] = {{"/x/a.psd", true},  {"/x/B.PNG", true},      {"/x/c.tga", true},  {"/x/d.jpeg", true},
                 {"/x/e.orvane", false}, {"/x/f.txt", false}, {"/x/png", false}, {"/x/.png", false}};
    for (const auto& c : cases) EXPECT_EQ(is_placeable_drop(c.path), c.placed) << c.path;
    EXPECT_EQ(is_placeable_drop("/x/g.DNG"), libraw_available());
}

}  // namespace
}  // namespace orvane
