// Straight strokes of the tools' pictures and overlays lie exactly on their points, as
// their circles, outlines and polylines do: the plus cursor's bars cross on the pointer, a
// Liquify mode icon's bar and the crop bar's swap arrow sit on their button's centre, and
// the crop box's and the transform box's thirds lie on the thirds of the picture. A stroke
// moved half a point down and right shows as one bright column (or row) with a dim one
// after it, instead of two equal ones either side of its place; a square handle's rim
// likewise lies on the square's sides, not half a point inside them. Windowless runs on a
// 300 × 240 grey picture at zoom 1, read at the screen pixels.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/snapshot_state.h"

namespace orvane {
namespace {

constexpr uint32_t kGrey = 0x808080;

class ExactStrokes : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::scratch_folder("exact-strokes");
        in = dir / "grey.png";
        ASSERT_TRUE(test::write_solid_png(in, 300, 240, kGrey));
        // Where document pixel (0, 0) lies on the screen.
        const auto probe = test::snapshot_with_steps(in, "1600x1000", {"--hover", "700,450"});
        const std::array<int, 2> p = test::pointer_at(probe.state);
        ASSERT_NE(p[0], -99999);
        ox = 700 - p[0];
        oy = 450 - p[1];
    }
    test::SnapshotShot shot(const std::vector<std::string>& steps) {
        return test::snapshot_with_steps(in, "1600x1000", steps);
    }
    std::filesystem::path dir, in;
    int ox = 0, oy = 0;
};

// The two pixels either side of a stroke's centre line are equal, and lit by it.
void expect_even_about(uint32_t before, uint32_t after, uint32_t ground, const std::string& what) {
    EXPECT_NE(before, ground) << what << ": the stroke reaches the pixel before its line";
    EXPECT_EQ(before, after) << what << std::hex << ": 0x" << before << " before its line, 0x" << after << " after";
}

TEST_F(ExactStrokes, ThePlusCursorsBarsCrossOnThePointer) {
    const test::SnapshotShot s = shot({"--tool", "line", "--hover", "700,450"});
    const test::FramePixels f = test::read_frame_pixels(s.picture);
    ASSERT_GT(f.width, 0u);
    // The vertical bar 5 points below the pointer, the horizontal one 5 points left of it.
    expect_even_about(f.at(699, 455), f.at(700, 455), kGrey, "vertical bar");
    expect_even_about(f.at(695, 449), f.at(695, 450), kGrey, "horizontal bar");
}

TEST_F(ExactStrokes, AFreezeMaskIconsBarRunsThroughItsButtonsCentre) {
    const test::SnapshotShot s = shot({"--then-action", "filter.liquify"});
    const std::array<int, 4> r = test::noted_rect(s.state, "liquify.mode.5");
    ASSERT_NE(r[0], -1) << "the Freeze Mask button is noted";
    ASSERT_EQ(r[2] - r[0], 26);
    ASSERT_EQ(r[3] - r[1], 24);
    const test::FramePixels f = test::read_frame_pixels(s.picture);
    const uint32_t cx = uint32_t(r[0] + 13), cy = uint32_t(r[1] + 12);
    // 4.5 points left of the centre, where neither slanted bar passes.
    expect_even_about(f.at(cx - 5, cy - 1), f.at(cx - 5, cy), f.at(uint32_t(r[0] + 1), uint32_t(r[1] + 1)),
                      "the Freeze Mask icon's bar");
}

TEST_F(ExactStrokes, TheCropSwapArrowsLieThreePointsEitherSideOfTheButtonsCentre) {
    const test::SnapshotShot s = shot({"--tool", "crop"});
    const std::array<int, 4> r = test::noted_rect(s.state, "crop.swap");
    ASSERT_NE(r[0], -1) << "the swap button is noted";
    ASSERT_EQ(r[2] - r[0], 24);
    ASSERT_EQ(r[3] - r[1], 22);
    const test::FramePixels f = test::read_frame_pixels(s.picture);
    const uint32_t cx = uint32_t(r[0] + 12), cy = uint32_t(r[1] + 11);
    const uint32_t ground = f.at(uint32_t(r[0] + 1), uint32_t(r[1] + 1));
    // The shafts, 1.5 points wide, at c.y − 3 and c.y + 3, read left of the heads.
    expect_even_about(f.at(cx - 2, cy - 4), f.at(cx - 2, cy - 3), ground, "the upper arrow");
    expect_even_about(f.at(cx + 2, cy + 2), f.at(cx + 2, cy + 3), ground, "the lower arrow");
}

TEST_F(ExactStrokes, TheCropBoxsThirdsLieOnTheThirdsOfThePicture) {
    const test::FramePixels f = test::read_frame_pixels(shot({"--tool", "crop"}).picture);
    // The automatic box is the whole picture: its thirds at x 100 and y 80.
    expect_even_about(f.at(uint32_t(ox + 99), uint32_t(oy + 40)), f.at(uint32_t(ox + 100), uint32_t(oy + 40)), kGrey,
                      "the first upright third");
    expect_even_about(f.at(uint32_t(ox + 40), uint32_t(oy + 79)), f.at(uint32_t(ox + 40), uint32_t(oy + 80)), kGrey,
                      "the first level third");
}

TEST_F(ExactStrokes, TheTransformGuidesLieOnTheThirdsOfTheBox) {
    const test::FramePixels f = test::read_frame_pixels(
        shot({"--then-action", "edit.free_transform", "--then-action", "edit.transform.toggle_guides"}).picture);
    expect_even_about(f.at(uint32_t(ox + 199), uint32_t(oy + 40)), f.at(uint32_t(ox + 200), uint32_t(oy + 40)), kGrey,
                      "the second upright guide");
    expect_even_about(f.at(uint32_t(ox + 260), uint32_t(oy + 159)), f.at(uint32_t(ox + 260), uint32_t(oy + 160)), kGrey,
                      "the second level guide");
}

TEST_F(ExactStrokes, TheTipShapesAngleLineStartsAtTheWidgetsCentre) {
    // The brush picker shows the widget; at angle 0 the line runs right along c.y.
    const test::SnapshotShot s = shot({"--tool", "brush", "--click", "121,35"});
    const std::array<int, 4> r = test::noted_rect(s.state, "brush.tip_shape");
    ASSERT_NE(r[0], -1) << "the tip shape widget is noted";
    ASSERT_EQ(r[2] - r[0], 72);
    const test::FramePixels f = test::read_frame_pixels(s.picture);
    const uint32_t cx = uint32_t(r[0] + 36), cy = uint32_t(r[1] + 36);
    // Inside the ellipse, short of its outline: the tip's fill on either side of the line.
    const uint32_t fill = f.at(cx + 20, cy - 6);
    expect_even_about(f.at(cx + 20, cy - 1), f.at(cx + 20, cy), fill, "the angle line");
}

}  // namespace
}  // namespace orvane
