// The align buttons of the move tool's bar (the Properties panel shows the same row) as a
// 1280 × 800 windowless run draws them: light while the active layer has content to line
// up with the canvas, grey over an empty layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

// The six align icons in the bar, right of "Show Transform Controls".
constexpr uint32_t kX0 = 490, kY0 = 26, kX1 = 665, kY1 = 48;

TEST(AlignButtonsFrame, LightOverALayerWithContentGreyOverAnEmptyOne) {
    const auto picture = test::scratch_folder("align-buttons") / "in.png";
    ASSERT_TRUE(test::write_solid_png(picture, 100, 50, 0x4080C0));
    const test::FramePixels lit =
        test::read_frame_pixels(test::snapshot_with_steps(picture, "1280x800", {}).picture);
    EXPECT_GT(lit.count(0xB8B8B8, kX0, kY0, kX1, kY1), 30u);
    const test::FramePixels grey = test::read_frame_pixels(
        test::snapshot_with_steps(picture, "1280x800", {"--then-action", "layer.new.layer"}).picture);
    EXPECT_EQ(grey.count(0xB8B8B8, kX0, kY0, kX1, kY1), 0u);
    EXPECT_GT(grey.count(0x6E6E6E, kX0, kY0, kX1, kY1), 30u);
}

}  // namespace
}  // namespace orvane
