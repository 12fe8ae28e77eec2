// Floating document windows through the drawn frame: Float, Float All and Cascade over
// three documents place their windows 80 and 30 points into the document area below the
// tab bar (30 more per step for Cascade), at the size that area gives; a window that
// would leave the area (placed or dragged) is held inside it; the title bar reads the
// tab label and the zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/solid_pages_runs.h"

namespace orvane {
namespace {

using Rect = test::SnapshotRect;
using test::rects_at;
using test::step_point;

class FloatingWindowsSnapshot : public test::SolidPagesRuns {
protected:
    void SetUp() override {
        write_pages("floating-windows", {{"first.png", 100, 50, 0x4080C0},
                                         {"second.png", 60, 40, 0xC04020},
                                         {"third.png", 120, 90, 0x40C040}});
    }
    test::SnapshotShot run(const std::string& size, const std::vector<std::string>& steps) const {
        return run_pages(size, steps);
    }
};

TEST_F(FloatingWindowsSnapshot, FloatFloatAllAndCascadePlaceWindowsInTheDocumentArea) {
    const struct {
        const char* command;
        std::vector<std::string> floating;
        std::vector<int> steps;  // the cascade step of each window
    } cases[] = {
        {"window.arrange.float", {"third"}, {0}},
        {"window.arrange.float_all", {"first", "second", "third"}, {0, 0, 0}},
        {"window.arrange.cascade", {"first", "second", "third"}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        const test::SnapshotShot shot = run("1280x800", {"--then-action", c.command});
        EXPECT_EQ(test::strings_at(shot.state, "floating"), c.floating) << c.command;
        const JsonValue* active = shot.state.find("document");
        EXPECT_EQ(active && active->kind() == JsonValue::Kind::String ? active->as_string() : "", "third") << c.command;
        const std::vector<Rect> tabs = rects_at(shot.state, "document_tab_rects");
        const std::vector<Rect> bodies = rects_at(shot.state, "floating_window_rects");
        ASSERT_EQ(tabs.size(), 3u);
        ASSERT_EQ(bodies.size(), c.steps.size()) << c.command;
        // The document area starts at the first tab's left edge, under the tab bar.
        const int left = tabs[0][0], top = tabs[0][1] + tabs[0][3];
        const int title = bodies[0][1] - (top + 30);
        EXPECT_GT(title, 10) << c.command;
        EXPECT_LT(title, 30) << c.command;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const int k = c.steps[i];
            EXPECT_EQ(bodies[i][0], left + 80 + 30 * k) << c.command << " window " << i;
            EXPECT_EQ(bodies[i][1], top + 30 + 30 * k + title) << c.command << " window " << i;
            // Half of the 932-point area between the toolbox and the dock (the screen
            // would give 640), and 55 % of its 701 points less the title bar.
            EXPECT_EQ(bodies[i][2], 466) << c.command << " window " << i;
            EXPECT_EQ(bodies[i][3] + title, 385) << c.command << " window " << i;
        }
    }
}

TEST_F(FloatingWindowsSnapshot, AWindowPlacedOrDraggedPastTheAreaStaysInside) {
    // At 800 × 500 the area runs from x 48 to the dock at 500: the third cascaded window,
    // asked for at 48 + 140, is held 320 points (its least first width) left of that edge.
    const std::vector<Rect> cascaded = rects_at(run("800x500", {"--then-action", "window.arrange.cascade"}).state,
                                                "floating_window_rects");
    ASSERT_EQ(cascaded.size(), 3u);
    EXPECT_EQ(cascaded[1][0], 48 + 80 + 30);
    EXPECT_EQ(cascaded[2][0], 500 - 320);
    EXPECT_EQ(cascaded[2][2], 320);
    EXPECT_EQ(cascaded[2][1], cascaded[1][1] + 30) << "held on one axis only";

    // At 1280 × 800 the title dragged far right and down ends at the dock's edge (the area
    // is twice the window's width from its left edge) and on the status bar's top at 778.
    const std::vector<Rect> floated =
        rects_at(run("1280x800", {"--then-action", "window.arrange.float"}).state, "floating_window_rects");
    ASSERT_EQ(floated.size(), 1u);
    const Rect& w = floated[0];
    const std::string grip = step_point(w[0] + 150, w[1] - 9);
    const std::vector<Rect> dragged = rects_at(
        run("1280x800",
            {"--then-action", "window.arrange.float", "--drag", grip + "," + step_point(w[0] + 2150, w[1] + 2000)})
            .state,
        "floating_window_rects");
    ASSERT_EQ(dragged.size(), 1u);
    EXPECT_EQ(dragged[0][0] + dragged[0][2], w[0] - 80 + 2 * w[2]);
    EXPECT_NEAR(dragged[0][1] + dragged[0][3], 778, 1);  // each figure rounded on its own
    EXPECT_EQ(dragged[0][2], w[2]) << "the drag resized the window";

    // The bottom-right grip (a windowless run has no edge grips, as it shows no pointer
    // shapes) pulled far past the dock: the window grows up to the area's edge and keeps
    // its left edge.
    const std::string grip_corner = step_point(w[0] + w[2] - 4, w[1] + w[3] - 4);
    const std::vector<Rect> widened =
        rects_at(run("1280x800", {"--then-action", "window.arrange.float", "--drag",
                                  grip_corner + "," + step_point(w[0] + w[2] + 1500, w[1] + w[3] - 4)})
                     .state,
                 "floating_window_rects");
    ASSERT_EQ(widened.size(), 1u);
    EXPECT_EQ(widened[0][0], w[0]) << "the window moved instead of growing";
    EXPECT_EQ(widened[0][0] + widened[0][2], w[0] - 80 + 2 * w[2]);
}

TEST_F(FloatingWindowsSnapshot, ADocumentClosedFromItsTabLeavesTheOtherWindowsAsTheyWere) {
    const std::vector<std::string> floated = {"--then-action", "window.arrange.float_all"};
    const test::SnapshotShot before = run("1280x800", floated);
    const std::vector<Rect> tabs = rects_at(before.state, "document_tab_rects");
    ASSERT_EQ(tabs.size(), 3u);
    // The first tab's "×", 10 px inside its right edge; the windows lie below the tab bar.
    std::vector<std::string> steps = floated;
    steps.insert(steps.end(), {"--click", step_point(tabs[0][0] + tabs[0][2] - 13, tabs[0][1] + tabs[0][3] / 2)});
    const test::SnapshotShot after = run("1280x800", steps);
    EXPECT_EQ(test::strings_at(after.state, "floating"), (std::vector<std::string>{"second", "third"}));
    const std::vector<Rect> bodies = rects_at(after.state, "floating_window_rects");
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[1], rects_at(before.state, "floating_window_rects")[2]);
    EXPECT_EQ(rects_at(after.state, "document_tab_rects").size(), 2u);
}

// The title bars read back by tesseract, 4 × enlarged: the tab label, " @ " and the zoom.
TEST_F(FloatingWindowsSnapshot, TheTitleBarsShowTheTabLabelAndTheZoom) {
    ORVANE_REQUIRE_PEER(test::tool_present("tesseract", "tesseract-ocr"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const test::SnapshotShot shot = run("1280x800", {"--then-action", "window.arrange.cascade"});
    const std::vector<Rect> bodies = rects_at(shot.state, "floating_window_rects");
    ASSERT_EQ(bodies.size(), 3u);
    const std::vector<std::string> titles = {"first @ 100%", "second @ 100%", "third @ 100%"};
    for (size_t i = 0; i < bodies.size(); ++i) {
        // Each title bar lies above the next window, 30 points lower.
        const auto strip = dir / ("title" + std::to_string(i) + ".png");
        const std::string crop = "160x18+" + std::to_string(bodies[i][0] + 2) + "+" + std::to_string(bodies[i][1] - 19);
        ASSERT_EQ(test::run_tool({"convert", shot.picture.string(), "-crop", crop, "-resize", "400%", "-colorspace",
                                  "Gray", "-negate", "-bordercolor", "white", "-border", "30", strip.string()})
                      .exit_code,
                  0);
        // The reading drops the narrow spaces around "@"; the words and the zoom must stand.
        std::string text = test::run_tool({"tesseract", strip.string(), "-", "--psm", "7"}).out, want = titles[i];
        std::erase(text, ' ');
        std::erase(want, ' ');
        EXPECT_NE(text.find(want), std::string::npos) << titles[i] << " in: " << text;
    }
}

}  // namespace
}  // namespace orvane
