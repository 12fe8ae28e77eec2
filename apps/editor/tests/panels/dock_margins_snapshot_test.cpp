// The margins of the dock's bodies through windowless frames at 1600 × 1000 with one
// picture open: the colour body keeps 8 px free on its left, top and right (the hue strip
// ends 8 px short of the dock's content edge), and the Properties panel 10 px on the left
// and right and 8 px below its last control once the body is scrolled to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

constexpr uint32_t kDockFill = 0x161616;

class DockMargins : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::write_solid_png(picture, 400, 300, 0xC86432)); }
    test::SnapshotShot run(const std::vector<std::string>& steps) {
        return test::snapshot_with_steps(picture, "1600x1000", steps);
    }
    std::filesystem::path picture = test::scratch_folder("dock-margins") / "in.png";
};

TEST_F(DockMargins, TheColourBodyKeepsEightPixelsFreeOnItsLeftTopAndRight) {
    const test::SnapshotShot shot = run({});
    const auto content = test::noted_rect(shot.state, "dock.content"), body = test::noted_rect(shot.state, "color.body");
    const auto tab = test::noted_rect(shot.state, "color group.tab.0"), strip = test::noted_rect(shot.state, "color.strip");
    ASSERT_GE(content[0], 0) << shot.run.out;
    ASSERT_GE(body[0], 0);
    ASSERT_GE(tab[0], 0);
    ASSERT_GE(strip[0], 0);
    EXPECT_EQ(body[0], content[0] + 8);
    // The body's frame starts a line's spacing (4 px) under the strip, its content 8 px in.
    EXPECT_EQ(body[1], tab[3] + 4 + 8);
    EXPECT_EQ(body[2], content[2] - 8);
    EXPECT_EQ(strip[2], content[2] - 8) << "the hue strip ends at the body's right margin";
    // Nothing is drawn in the margin beside the strip.
    const test::FramePixels p = test::read_frame_pixels(shot.picture);
    ASSERT_EQ(p.width, 1600u);
    const auto x0 = uint32_t(strip[2]), x1 = uint32_t(content[2]), y0 = uint32_t(strip[1]), y1 = uint32_t(strip[3]);
    EXPECT_EQ(p.count(kDockFill, x0, y0, x1, y1), size_t(x1 - x0) * (y1 - y0));
}

TEST_F(DockMargins, ThePropertiesPanelKeepsTenPixelsBesideItAndEightBelow) {
    const test::SnapshotShot shot = run({});
    const auto body = test::noted_rect(shot.state, "properties.body"), panel = test::noted_rect(shot.state, "properties.panel");
    ASSERT_GE(body[0], 0) << shot.run.out;
    ASSERT_GE(panel[0], 0);
    EXPECT_EQ(panel[0], body[0] + 10);
    EXPECT_EQ(panel[1], body[1] + 8);
    EXPECT_EQ(panel[2], body[2] - 10) << "the widest controls stop 10 px short of the scroll bar";
    ASSERT_GT(panel[3], body[3]) << "the panel is taller than its body, so the body scrolls";
    // The scroll bar's grab dragged to the bottom: the panel's last control ends 8 px
    // above the body's bottom.
    const std::string bar_x = std::to_string(body[2] + 7);
    const test::SnapshotShot scrolled =
        run({"--drag", bar_x + "," + std::to_string(body[1] + 6) + "," + bar_x + ",999"});
    const auto end_body = test::noted_rect(scrolled.state, "properties.body");
    const auto end_panel = test::noted_rect(scrolled.state, "properties.panel");
    ASSERT_EQ(end_body, body);
    ASSERT_LT(end_panel[1], panel[1]) << "the body scrolled";
    EXPECT_EQ(end_panel[3] + 8, end_body[3]);
}

}  // namespace
}  // namespace orvane
