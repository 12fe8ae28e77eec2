// The guide step fed frame by frame: guides pulled out of the rulers, snapped, moved,
// deleted on a ruler, and the presses that start nothing.
#include "tools/guide_input.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <vector>

#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "support/app_fixture.h"
#include "support/core_documents.h"

namespace orvane {
namespace {

using test::session_of;
using test::undo_labels;

// The canvas spans (0, 0) … (400, 300) points; the document's pixel (0, 0) sits at (20, 20),
// one pixel per point, so the ruler bands end 4 points before the document begins.
constexpr CanvasRect kCanvas{{0.f, 0.f}, {400.f, 300.f}};
// Used on both axes: with one point per pixel, kPan + n is the screen position of document pixel
// n, and the tests write their pointer positions that way.
constexpr float kPan = 20.f;

// Runs the guide step without a real window: a test builds the canvas responses by hand, passes
// them to the step through frame() or drag(), then reads the document's guides, the undo labels
// and the cursor. GoogleTest makes a new fixture for each test, so guides, history and settings
// start afresh.
class GuideInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests compare undo labels as English text.
        set_ui_language(UiLanguage::English);
        // Reading or setting the mouse cursor needs a current ImGui context, so it must exist
        // before the first frame is fed.
        ImGui::CreateContext();
        app.add_document(open_document_view(
            std::make_unique<CoreDocumentSession>(make_new_document("doc", 101, 80, {1, 1, 1, 1}, 72.f)),
            std::nullopt));
        // Zoom, scale and pan are pinned because the expected guide positions are worked out from
        // them by hand.
        DocView& v = view();
        v.zoom = 1.f;
        v.pixels_per_point = 1.f;
        v.pan = {kPan, kPan};
        v.needs_fit = false;
        app.canvas.flags.show_rulers = true;
    }
    // The app member is destroyed only after this runs, when the ImGui context is already gone.
    void TearDown() override { ImGui::DestroyContext(); }

    DocView& view() { return *app.active_view(); }
    // The live list of the active document. Writing to it goes past the history, so guides a test
    // sets up this way leave no undo entry.
    std::vector<Guide>& guides() { return session_of(view()).document.guides; }

    // Feeds one frame and returns whether the guide step took the pointer. The tool is passed in
    // here, so the app's own active tool needn't be set.
    bool frame(const CanvasResponse& r, const std::string& tool = "brush") {
        return handle_guide_input(app, kCanvas, r, tool);
    }
    // A press at `from`, one drag frame to each point of `path`, the release at its last.
    void drag(ViewPoint from, const std::vector<ViewPoint>& path, const std::string& tool = "brush",
              bool ctrl = false) {
        // `path` must hold at least one point, since the release reads its last.
        CanvasResponse press;
        press.hovered = press.drag_started = press.dragged = press.pointer_down = true;
        press.press_origin = press.interact_pos = press.hover_pos = from;
        press.ctrl = ctrl;
        frame(press, tool);
        for (const ViewPoint p : path) {
            // A new response for every frame leaves `drag_started` false, so only the first frame
            // counts as a press, while `press_origin` goes on naming where the drag began.
            CanvasResponse move;
            move.hovered = move.dragged = move.pointer_down = true;
            move.press_origin = from;
            move.interact_pos = move.hover_pos = p;
            move.ctrl = ctrl;
            frame(move, tool);
        }
        // The release has neither `dragged` nor `pointer_down` set and gives no hover position, so
        // the place where the guide lands has to come from `interact_pos` or from what earlier
        // frames stored.
        CanvasResponse release;
        release.drag_stopped = true;
        release.press_origin = from;
        release.interact_pos = path.back();
        release.ctrl = ctrl;
        frame(release, tool);
    }

    App app = test::windowed_app();
};

TEST_F(GuideInput, TheTopRulerPullsOutAHorizontalGuideAtAWholePixel) {
    app.run.settings.view.show_guides = false;
    app.run.settings.view.snap = false;
    // The press at y = 8 is in the top band. The drag passes pixel 20 and ends at 37.4, which
    // lands on 37 even with snapping off.
    drag({60.f, 8.f}, {{60.f, 40.f}, {60.f, kPan + 37.4f}});
    EXPECT_EQ(guides(), (std::vector<Guide>{Guide{false, 37.f}}));
    // Two drag frames and a release still make a single undo step.
    EXPECT_EQ(undo_labels(view()), std::vector<std::string>{"New Guide"});
    // Pulling a guide out shows the guides.
    EXPECT_TRUE(app.run.settings.view.show_guides);
    // No drag may stay open after the release, or later frames would go on moving the guide.
    EXPECT_FALSE(app.tool_input.guide_drag);
}

// In pixels: 56.4 is 5.9 from the centre and snaps to 50.5; 107 is exactly 6 from the right edge
// and still snaps to 101, so the reach includes its limit; 57.4 is 6.9 from the centre, out of
// reach, and rounds to 57.
TEST_F(GuideInput, SnappingToTheBoundsLandsOnTheEdgesAndTheExactCentre) {
    struct Case {
        bool snap;
        float release_x;  // screen points
        float expected;
    };
    // 101 pixels wide: the centre is the half pixel 50.5; 6 points is the reach.
    const Case cases[] = {
        {true, kPan + 50.5f + 5.9f, 50.5f}, {true, kPan + 50.5f - 3.f, 50.5f}, {true, kPan + 101.f + 6.f, 101.f},
        {true, kPan + 4.f, 0.f},            {true, kPan + 57.4f, 57.f},        {false, kPan + 52.6f, 53.f},
        {false, kPan + 50.5f, 51.f},  // halves away from zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release_x);
        // Each case expects exactly one guide, so the one from the case before has to go.
        guides().clear();
        app.run.settings.view.snap = c.snap;
        drag({6.f, 100.f}, {{c.release_x, 100.f}});
        EXPECT_EQ(guides(), (std::vector<Guide>{Guide{true, c.expected}}));
    }
}

// The release point decides, not the guide's own coordinate: the vertical guide is let go at x =
// 50, still its pixel 30, but y = 6 is in the top band. The second release, at y = 320, is past
// the canvas height of 300.
TEST_F(GuideInput, AGuideDraggedBackOntoARulerIsDeletedWhateverItsOrientation) {
    guides() = {Guide{true, 30.f}, Guide{false, 40.f}};
    // The vertical guide, onto the top ruler.
    drag({kPan + 30.f, 150.f}, {{kPan + 30.f, 100.f}, {kPan + 30.f, 6.f}}, "move");
    EXPECT_EQ(guides(), (std::vector<Guide>{Guide{false, 40.f}}));
    EXPECT_EQ(undo_labels(view()), std::vector<std::string>{"Delete Guide"});
    // The horizontal one with Ctrl under another tool, off the canvas.
    drag({200.f, kPan + 40.f}, {{200.f, 100.f}, {200.f, 320.f}}, "brush", true);
    EXPECT_TRUE(guides().empty());
}

TEST_F(GuideInput, AMovedGuideKeepsItsOrientationAndLandsWhereItWasLastStored) {
    app.run.settings.view.snap = false;
    guides() = {Guide{true, 30.f}};
    CanvasResponse press;
    press.hovered = press.drag_started = press.dragged = press.pointer_down = true;
    // One point beside the guide, which lies at x = 50: a press needn't hit it exactly.
    press.press_origin = press.interact_pos = press.hover_pos = ViewPoint{kPan + 31.f, 150.f};
    EXPECT_TRUE(frame(press, "move"));
    CanvasResponse move = press;
    // Left set, this would make the copied frame a second press.
    move.drag_started = false;
    move.interact_pos = move.hover_pos = ViewPoint{kPan + 70.2f, 90.f};
    EXPECT_TRUE(frame(move, "move"));
    EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_ResizeEW);
    // The toolkit stops reporting the press without a drag-stopped frame.
    CanvasResponse gone;
    gone.interact_pos = ViewPoint{kPan + 90.f, 90.f};
    gone.hovered = true;
    gone.hover_pos = gone.interact_pos;
    // With neither a drag nor a stop reported, the step must end the move by itself, and it still
    // takes the pointer in this frame. The position goes from 70 to 110 - 20 = 90.
    EXPECT_TRUE(frame(gone, "move"));
    // This last frame's pointer stored 90, and it is what lands.
    EXPECT_EQ(guides(), (std::vector<Guide>{Guide{true, 90.f}}));
    EXPECT_EQ(undo_labels(view()), std::vector<std::string>{"Move Guide"});
}

TEST_F(GuideInput, PressesThatStartNoGuide) {
    guides() = {Guide{true, 30.f}};
    struct Case {
        const char* name;
        bool rulers;
        bool lock;
        const char* tool;
        ViewPoint press;
    };
    const Case cases[] = {
        {"corner square", true, false, "brush", {8.f, 8.f}},
        {"rulers off, top strip", false, false, "brush", {60.f, 8.f}},
        {"rulers off, left strip", false, false, "brush", {8.f, 60.f}},
        {"a guide without the move tool or Ctrl", true, false, "brush", {kPan + 30.f, 100.f}},
        {"a locked guide", true, true, "move", {kPan + 30.f, 100.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.canvas.flags.show_rulers = c.rulers;
        app.run.settings.view.lock_guides = c.lock;
        // Every drag ends well inside the canvas, at (58, 58) for the corner square, where a guide
        // could be made. That nothing happens is therefore due to the press.
        drag(c.press, {{c.press.x + 50.f, c.press.y + 50.f}}, c.tool);
        EXPECT_EQ(guides(), (std::vector<Guide>{Guide{true, 30.f}}));
        // The history is never reset between cases, so an entry left by any earlier one would show
        // here as well.
        EXPECT_TRUE(undo_labels(view()).empty());
    }
}

TEST_F(GuideInput, ANewGuideReleasedOnARulerOrOffTheCanvasRecordsNothing) {
    // Guides locked still take a new one; these two are let go where none is made.
    app.run.settings.view.lock_guides = true;
    // Pulled from the top ruler and let go at x = 8, in the left band: any ruler cancels, not just
    // the one it came from. The next drag ends one point below the canvas.
    drag({60.f, 8.f}, {{60.f, 100.f}, {8.f, 100.f}});
    drag({8.f, 60.f}, {{100.f, 60.f}, {100.f, 301.f}});
    EXPECT_TRUE(guides().empty());
    EXPECT_TRUE(undo_labels(view()).empty());
    // The counterpart under the same lock: released inside the canvas at x = 100, the guide is
    // made at pixel 80, too far from the centre and the edges to snap.
    drag({8.f, 60.f}, {{100.f, 60.f}});
    EXPECT_EQ(guides(), (std::vector<Guide>{Guide{true, 80.f}}));
}

TEST_F(GuideInput, HoveringTheRulersOrAMovableGuideTakesThePointer) {
    guides() = {Guide{false, 40.f}};
    CanvasResponse hover;
    hover.hovered = true;
    struct Case {
        const char* name;
        bool rulers;
        const char* tool;
        bool ctrl;
        ViewPoint at;
        bool consumed;
        ImGuiMouseCursor cursor;
    };
    // The guide at pixel 40 lies at y = 60, and the pointer is tried one point to either side of
    // it. Without the move tool or Ctrl even a direct hit is left to the tool.
    const Case cases[] = {
        {"corner square", true, "brush", false, {4.f, 4.f}, true, ImGuiMouseCursor_Arrow},
        {"left band", true, "brush", false, {4.f, 100.f}, true, ImGuiMouseCursor_Arrow},
        {"rulers off", false, "brush", false, {4.f, 100.f}, false, ImGuiMouseCursor_Hand},
        {"guide, move tool", true, "move", false, {200.f, kPan + 41.f}, true, ImGuiMouseCursor_ResizeNS},
        {"guide, Ctrl", true, "brush", true, {200.f, kPan + 39.f}, true, ImGuiMouseCursor_ResizeNS},
        {"guide, other tool", true, "brush", false, {200.f, kPan + 40.f}, false, ImGuiMouseCursor_Hand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A cursor the step is not expected to set. It shows whether the step left the cursor
        // alone, and it wipes out what the previous case set.
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        app.canvas.flags.show_rulers = c.rulers;
        hover.hover_pos = c.at;
        hover.ctrl = c.ctrl;
        EXPECT_EQ(frame(hover, c.tool), c.consumed);
        EXPECT_EQ(ImGui::GetMouseCursor(), c.cursor);
    }
}

TEST_F(GuideInput, AGuideRemovedMeanwhileIsAddedAgainAsANewOne) {
    app.run.settings.view.snap = false;
    guides() = {Guide{true, 30.f}, Guide{true, 60.f}};
    CanvasResponse press;
    press.hovered = press.drag_started = press.dragged = press.pointer_down = true;
    press.press_origin = press.interact_pos = press.hover_pos = ViewPoint{kPan + 60.f, 150.f};
    frame(press, "move");
    // Takes away the very guide being dragged, the last in the list; a position in the list
    // remembered from the press would now point past its end.
    guides().pop_back();
    CanvasResponse release;
    release.drag_stopped = true;
    release.interact_pos = ViewPoint{kPan + 75.f, 150.f};
    frame(release, "move");
    // The remaining guide at 30 must not be moved in its place. The release at 95 - 20 = 75
    // appends a guide, and the history names it as new rather than moved.
    EXPECT_EQ(guides(), (std::vector<Guide>{Guide{true, 30.f}, Guide{true, 75.f}}));
    EXPECT_EQ(undo_labels(view()), std::vector<std::string>{"New Guide"});
}

}  // namespace
}  // namespace orvane
