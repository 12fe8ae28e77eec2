// The pointer over a document tab shows a pointing hand, and the snapshot names it when
// no tool's cursor applies; elsewhere in the tab row or over the canvas it does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

std::string cursor_of(const test::SnapshotShot& shot) {
    const JsonValue* v = shot.state.find("cursor");
    return v && v->kind() == JsonValue::Kind::String ? v->as_string() : "<none>";
}

TEST(DocumentTabCursor, APointingHandOverATabOnly) {
    const auto picture = test::scratch_folder("tab-cursor") / "in.png";
    ASSERT_TRUE(test::write_solid_png(picture, 100, 50, 0x4080C0));
    // At 1280 × 800 the tab row lies under the 20-px menu bar and the 32-px options bar;
    // the one tab "in @ 100%" spans x 48 … 225 of it.
    EXPECT_EQ(cursor_of(test::snapshot_with_steps(picture, "1280x800", {"--hover", "90,62"})), "pointing_hand");
    EXPECT_NE(cursor_of(test::snapshot_with_steps(picture, "1280x800", {"--hover", "600,62"})), "pointing_hand");
    EXPECT_NE(cursor_of(test::snapshot_with_steps(picture, "1280x800", {"--hover", "600,400"})), "pointing_hand");
}

}  // namespace
}  // namespace orvane
