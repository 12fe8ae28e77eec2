// The document tab bar through the drawn frame at 1280 × 800: a framed tab per document
// whose rectangles the snapshot names, a click on a label or on "×" (an inactive tab's
// × closes that document), the blue outline of a tab a layer from another document is
// dragged over, and the floating windows' bodies.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/solid_pages_runs.h"

namespace orvane {
namespace {

using Rect = test::SnapshotRect;
using test::rects_at;
using test::step_point;
using test::text_at;

class DocumentTabBar : public test::SolidPagesRuns {
protected:
    void SetUp() override {
        write_pages("document-tab-bar", {{"first.png", 100, 50, 0x4080C0}, {"second.png", 60, 40, 0xC04020}});
    }
    test::SnapshotShot run(const std::vector<std::string>& steps) const { return run_pages("1280x800", steps); }
};

TEST_F(DocumentTabBar, TwoFramedTabsTheActiveOneLighter) {
    const test::SnapshotShot shot = run({});
    EXPECT_EQ(text_at(shot.state, "document"), "second");
    const std::vector<Rect> tabs = rects_at(shot.state, "document_tab_rects");
    ASSERT_EQ(tabs.size(), 2u);
    // Side by side, 1 px apart, as high as a line of text and 10 px.
    EXPECT_EQ(tabs[1][0], tabs[0][0] + tabs[0][2] + 1);
    EXPECT_EQ(tabs[0][1], tabs[1][1]);
    EXPECT_EQ(tabs[0][3], tabs[1][3]);
    EXPECT_GE(tabs[0][3], 20);
    const test::FramePixels p = test::read_frame_pixels(shot.picture);
    const auto fill = [&](const Rect& r, uint32_t colour) {
        return p.count(colour, r[0], r[1], r[0] + r[2], r[1] + r[3]);
    };
    const size_t area = size_t(tabs[1][2]) * size_t(tabs[1][3]);
    EXPECT_GT(fill(tabs[1], 0x161616), area / 2);  // the active tab
    EXPECT_GT(fill(tabs[0], 0x0B0B0B), size_t(tabs[0][2] * tabs[0][3]) / 2);
    EXPECT_LT(fill(tabs[0], 0x161616), size_t(tabs[0][3]));  // at most the column shared at the edge
}

TEST_F(DocumentTabBar, ALabelActivatesItsDocumentAndAnInactiveTabsCrossClosesIt) {
    const std::vector<Rect> tabs = rects_at(run({}).state, "document_tab_rects");
    ASSERT_EQ(tabs.size(), 2u);
    const int mid = tabs[0][1] + tabs[0][3] / 2;
    const test::SnapshotShot picked = run({"--click", step_point(tabs[0][0] + 20, mid)});
    EXPECT_EQ(text_at(picked.state, "document"), "first");
    // The × sits 10 px inside the tab's right edge.
    const test::SnapshotShot closed = run({"--click", step_point(tabs[0][0] + tabs[0][2] - 13, mid)});
    EXPECT_EQ(closed.state.find("documents")->as_number().as_f64(), 1.0);
    EXPECT_EQ(text_at(closed.state, "document"), "second");  // the one closed is gone
    EXPECT_EQ(rects_at(closed.state, "document_tab_rects").size(), 1u);
}

TEST_F(DocumentTabBar, AFloatingWindowsBodyIsNamedAndItsCloseDocksItBack) {
    const std::vector<std::string> floated = {"--then-action", "window.arrange.float"};
    const test::SnapshotShot shot = run(floated);
    EXPECT_EQ(test::strings_at(shot.state, "floating"), std::vector<std::string>{"second"});
    const std::vector<Rect> bodies = rects_at(shot.state, "floating_window_rects");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_GE(bodies[0][2], 160);
    EXPECT_GE(bodies[0][3], 100);
    // The close button at the title bar's right end, just above the body.
    std::vector<std::string> steps = floated;
    steps.insert(steps.end(), {"--click", step_point(bodies[0][0] + bodies[0][2] - 13, bodies[0][1] - 9)});
    const test::SnapshotShot docked = run(steps);
    EXPECT_EQ(text_at(docked.state, "arrange"), "Tabs");
    EXPECT_EQ(test::strings_at(docked.state, "floating"), std::vector<std::string>{});
    EXPECT_TRUE(rects_at(docked.state, "floating_window_rects").empty());
    EXPECT_EQ(text_at(docked.state, "document"), "second");
}

TEST_F(DocumentTabBar, ALayerHeldOverAnotherDocumentsTabOutlinesItInside) {
    // The only layer's row is the lowest one filled as selected (40 points high) in the dock.
    const test::SnapshotShot plain = run({});
    const test::FramePixels before = test::read_frame_pixels(plain.picture);
    int row_y = 0;
    for (uint32_t y = before.height - 1; y > before.height / 2 && row_y == 0; --y)
        if (before.at(before.width - 60, y) == 0x3D3D3D) row_y = int(y) - 19;
    ASSERT_NE(row_y, 0);
    const std::vector<Rect> tabs = rects_at(plain.state, "document_tab_rects");
    ASSERT_EQ(tabs.size(), 2u);
    // Held over the first tab, the press not yet let go.
    const Rect& t = tabs[0];
    const test::SnapshotShot held =
        run({"--drag-open",
             step_point(int(before.width) - 140, row_y) + "," + step_point(t[0] + t[2] / 2, t[1] + t[3] / 2)});
    const test::FramePixels p = test::read_frame_pixels(held.picture);
    const auto outline = [&](const Rect& r) { return p.count(0x3D87F5, r[0], r[1], r[0] + r[2], r[1] + r[3]); };
    EXPECT_GE(outline(t), size_t(2 * (t[2] + t[3]) - 24));
    // The 1.5-px stroke lies inside the tab shrunk by 1 (left + 1 to left + 2.5): its first
    // column whole, the tab's own edge and the column past the stroke keep the tab's fill.
    EXPECT_EQ(p.at(t[0] + 1, t[1] + t[3] / 2), 0x3D87F5u);
    EXPECT_EQ(p.at(t[0] + 1, t[1] + 1), 0x3D87F5u);
    EXPECT_EQ(p.at(t[0], t[1] + t[3] / 2), 0x0B0B0Bu);
    EXPECT_EQ(p.at(t[0] + 3, t[1] + t[3] / 2), 0x0B0B0Bu);
    EXPECT_EQ(outline(tabs[1]), 0u) << "the dragged layer's own document";
    EXPECT_EQ(before.count(0x3D87F5, t[0], t[1], t[0] + t[2], t[1] + t[3]), 0u);
}

}  // namespace
}  // namespace orvane
