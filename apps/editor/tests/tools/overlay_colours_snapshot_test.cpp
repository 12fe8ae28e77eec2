// The translucent overlay colours as the frame shows them: the toolkit blends straight
// alpha, so a colour given unmultiplied at an alpha lands on the picture as exactly that
// blend (not premultiplied first and so blended twice, darker). Windowless runs on a
// 400 × 300 picture of (50, 150, 50) at zoom 1, read at the screen pixels of document
// coordinates.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/snapshot_state.h"

namespace orvane {
namespace {

constexpr std::array<int, 3> kGreen = {50, 150, 50};

// The straight blend of (r, g, b) at alpha a over `under` (the picture's green).
std::array<double, 3> over_green(std::array<int, 3> c, int a,
                                 std::array<double, 3> under = {kGreen[0], kGreen[1], kGreen[2]}) {
    std::array<double, 3> out{};
    for (size_t i = 0; i < 3; ++i) out[i] = under[i] + (c[i] - under[i]) * (a / 255.0);
    return out;
}

class OverlayColours : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::scratch_folder("overlay-colours");
        in = dir / "green.png";
        ASSERT_TRUE(test::write_solid_png(in, 400, 300, 0x329632));
        // Where document pixel (0, 0) lies on the screen.
        const auto probe = test::snapshot_with_steps(in, "1600x1000", {"--then-action", "window.contextual_task_bar",
                                                                        "--hover", "700,450"});
        const std::array<int, 2> p = test::pointer_at(probe.state);
        ox = 700 - p[0];
        oy = 450 - p[1];
    }
    test::FramePixels shot(const std::vector<std::string>& steps) {
        std::vector<std::string> all = {"--then-action", "window.contextual_task_bar"};
        all.insert(all.end(), steps.begin(), steps.end());
        return test::read_frame_pixels(test::snapshot_with_steps(in, "1600x1000", all).picture);
    }
    std::filesystem::path dir, in;
    int ox = 0, oy = 0;
};

void expect_within_two(uint32_t got, std::array<double, 3> want, const char* what) {
    const int channel[3] = {int(got >> 16 & 0xFF), int(got >> 8 & 0xFF), int(got & 0xFF)};
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::fabs(channel[i] - want[size_t(i)]), 2.0)
            << what << " channel " << i << ": " << channel[i] << " for " << want[size_t(i)];
}

TEST_F(OverlayColours, GridLinesAreTheirColourBlendedStraightOverThePicture) {
    const test::FramePixels f = shot({"--then-action", "view.show.grid"});
    // The 16-pixel line at x = 16 and, at x = 64, the 64-pixel one drawn over a 16-pixel
    // one, away from any horizontal line; the picture between them untouched.
    const std::array<int, 3> line = {51, 230, 102};
    expect_within_two(f.at(uint32_t(ox + 16), uint32_t(oy + 100)), over_green(line, 51), "16-pixel line");
    expect_within_two(f.at(uint32_t(ox + 64), uint32_t(oy + 100)), over_green(line, 153, over_green(line, 51)),
                      "64-pixel line");
    EXPECT_EQ(f.at(uint32_t(ox + 24), uint32_t(oy + 100)), 0x329632u);
    // One column each, not smeared over two.
    EXPECT_EQ(f.at(uint32_t(ox + 17), uint32_t(oy + 100)), 0x329632u);
    EXPECT_EQ(f.at(uint32_t(ox + 15), uint32_t(oy + 100)), 0x329632u);
}

TEST_F(OverlayColours, TheSliceNumberBoxIsItsColourBlendedStraight) {
    const test::FramePixels f = shot({"--then-action", "view.show.slices"});
    // The box of " 01 " starts 2 points in from the document's corner with a space, so
    // its first pixels are the box's fill alone.
    expect_within_two(f.at(uint32_t(ox + 3), uint32_t(oy + 4)), over_green({26, 128, 230}, 230), "slice number box");
}

}  // namespace
}  // namespace orvane
