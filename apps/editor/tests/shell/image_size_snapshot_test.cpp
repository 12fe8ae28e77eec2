// Image Size and Canvas Size reached from windowless runs: their dialogs open with the
// canvas size and Enter commits through the dialog rows; at the current size nothing is
// recorded and the picture is unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

class ImageSizeShots : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("image-size-shots");
        in = dir / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "48x32", "gradient:rgb(30,60,200)-rgb(240,180,20)", "-depth", "8",
                                  "PNG32:" + in.string()})
                      .exit_code,
                  0);
    }
    std::filesystem::path dir, in;
};

TEST_P(ImageSizeShots, EnterAtTheCurrentSizeRecordsNothingAndRaisesNoAlert) {
    const auto out = dir / "out.png";
    const test::SnapshotShot r =
        test::snapshot_run({in.string(), "--lang", "en", "--action", GetParam(), "--key", "Enter", "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "alerts"), Names{});
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{});
    EXPECT_EQ(test::differing_pixels(out, in), "0");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ImageSizeShots, ::testing::Values("image.size", "image.canvas_size"));

}  // namespace
}  // namespace orvane
