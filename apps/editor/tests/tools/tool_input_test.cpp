// The canvas tool phase fed through the toolkit's input record: which tool the pointer
// works with, how drags are routed frame by frame, the cursor and the OV_DEBUG trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"
#include "support/test_support.h"
#include "tools/canvas_harness.h"

namespace orvane {
namespace {

using test::FrameInput;

// Checks which tool the pointer works with and how a press, its moves and its release are routed.
// A table drives effective_tool directly; the other tests pick the active tool, feed FrameInput
// records through frame() or drag(), and then read the pan, the undo names, the pixels, the cursor
// or app.tool_input. The callback given to drag() runs during the drag with an index k, and serves
// both to change the held keys midway and to sample state that the release clears. tool_drag is a
// variant whose index 0 means no drag is recorded.
struct RouteCase {
    const char* what;
    bool space, focus_elsewhere, middle, alt, ctrl;
    const char* expected;
};

class EffectiveTool : public ::testing::TestWithParam<RouteCase> {};

TEST_P(EffectiveTool, FollowsSpaceTheMiddleButtonAndTheKeyboardFocus) {
    const RouteCase& c = GetParam();
    CanvasResponse r;
    r.space_down = c.space;
    r.keyboard_focus_elsewhere = c.focus_elsewhere;
    r.middle_down = c.middle;
    r.alt = c.alt;
    r.ctrl = c.ctrl;
    // The active tool is "brush" in each row, so an expected "brush" means the input changed
    // nothing.
    EXPECT_EQ(effective_tool("brush", r), c.expected);
}

// Focus elsewhere silences Space but not the middle button: Space with focus elsewhere gives
// "brush", and adding the middle button gives "hand". Alt and Ctrl turn the pan into a zoom only
// together with Space.
INSTANTIATE_TEST_SUITE_P(
    Routes, EffectiveTool,
    ::testing::Values(RouteCase{"nothing held keeps the active tool", false, false, false, false, false, "brush"},
                      RouteCase{"Space pans", true, false, false, false, false, "hand"},
                      RouteCase{"Space with Alt zooms", true, false, false, true, false, "zoom"},
                      RouteCase{"Space with Ctrl zooms", true, false, false, false, true, "zoom"},
                      RouteCase{"Space while a field has the keys keeps the tool", true, true, false, false, false,
                                "brush"},
                      RouteCase{"the middle button pans", false, false, true, false, false, "hand"},
                      RouteCase{"the middle button pans over a focused field", true, true, true, false, false, "hand"},
                      RouteCase{"Alt alone keeps the tool", false, false, false, true, false, "brush"}),
    test::NameFromWhat{});

class ToolPhase : public test::CanvasHarness {};

TEST_F(ToolPhase, SpacePressedDuringABrushStrokeLeavesTheStrokeRunning) {
    app.set_active_tool("brush");
    const ViewPoint pan = view().pan;
    // Space goes down at k = 4 of 12, when the brush already owns the drag. Choosing the tool anew
    // in each frame would switch to the hand here and move the pan.
    drag(screen(40, 50), screen(160, 50), {}, 12, [](int k, FrameInput& in) { in.space = k >= 4; });
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Brush"});
    EXPECT_EQ(view().pan.x, pan.x);
    EXPECT_EQ(view().pan.y, pan.y);
    EXPECT_EQ(app.tool_input.tool_drag.index(), 0u);
    EXPECT_FALSE(view().stroke);
    // Painted past the frame Space went down.
    const TileMap& tiles = *session().document.find_layer(*session().active_layer)->tiles();
    // Untouched canvas reads a red above 0.9, so a value under 0.1 means paint reached x = 150,
    // close to the drag's end at 160.
    EXPECT_LT(tiles.read_pixel(150, 50).r, 0.1f);
}

TEST_F(ToolPhase, APanStartedWithSpaceGoesOnAfterSpaceIsReleased) {
    app.set_active_tool("brush");
    FrameInput keys;
    keys.space = true;
    std::vector<ViewPoint> pans;
    drag(screen(100, 100), screen(160, 130), keys, 6, [&](int k, FrameInput& in) {
        // The reverse case: Space is held for k = 0 to 2 and then let go, while the button stays
        // down. The pan must not turn into a brush stroke.
        in.space = k < 3;
        pans.push_back(view().pan);
    });
    // The last sample taken during the drag already holds the whole movement, 160 - 100 = 60 and
    // 130 - 100 = 30. The pan read after the drag is the same, so the release adds nothing.
    EXPECT_FLOAT_EQ(pans.back().x, 60.f);
    EXPECT_FLOAT_EQ(pans.back().y, 30.f);
    EXPECT_FLOAT_EQ(view().pan.x, 60.f);
    EXPECT_TRUE(undo_names().empty());
}

struct ViewCase {
    const char* what;
    float zoom, angle;
    bool flip;
};

// The harness is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class HandDrag : public test::CanvasHarness, public ::testing::WithParamInterface<ViewCase> {};

// Pan is kept in window units, so zoom, angle and flip must not scale or turn the movement. At
// zoom 0.25 a pan in document units would move by 73 / 0.25 = 292 instead of 73.
TEST_P(HandDrag, MovesThePanByExactlyThePointersMovement) {
    app.set_active_tool("hand");
    view().zoom = GetParam().zoom;
    view().view_angle = GetParam().angle;
    view().flip = GetParam().flip;
    // A start away from zero shows that the movement is added to the pan and does not replace it:
    // x ends at 58 and y at -35.
    view().pan = {-15.f, 7.f};
    drag({100.f, 100.f}, {173.f, 58.f});
    EXPECT_FLOAT_EQ(view().pan.x, -15.f + 73.f);
    EXPECT_FLOAT_EQ(view().pan.y, 7.f - 42.f);
}

INSTANTIATE_TEST_SUITE_P(Views, HandDrag,
                         ::testing::Values(ViewCase{"zoom 1", 1.f, 0.f, false}, ViewCase{"zoom 0.25", 0.25f, 0.f, false},
                                           ViewCase{"zoom 7 turned 30 degrees", 7.f, 30.f, false},
                                           ViewCase{"flipped and turned", 2.f, -135.f, true}),
                         test::NameFromWhat{});

TEST_F(ToolPhase, TheMiddleButtonPansWithoutPainting) {
    app.set_active_tool("brush");
    FrameInput keys;
    keys.pointer = screen(50, 50);
    frame(keys);
    // The frame before this one had the button up, so this frame is seen as the press, at (50,
    // 50).
    keys.middle = true;
    frame(keys);
    keys.pointer = screen(90, 70);
    frame(keys);
    keys.pointer = screen(100, 80);
    frame(keys);
    keys.middle = false;
    frame(keys);
    // The pan counts from the press point, 100 - 50 = 50 and 80 - 50 = 30, so the movement made
    // before the drag was recognised is not lost.
    EXPECT_FLOAT_EQ(view().pan.x, 50.f);
    EXPECT_FLOAT_EQ(view().pan.y, 30.f);
    EXPECT_TRUE(undo_names().empty());
}

TEST_F(ToolPhase, APatchPressOutsideTheSelectionStartsALasso) {
    app.set_active_tool("patch");
    // 99 is no index of the variant, so a callback that never ran cannot pass for a recorded drag.
    size_t outside = 99, inside = 99;
    drag(screen(20, 20), screen(60, 40), {}, 4, [&](int, FrameInput&) { outside = app.tool_input.tool_drag.index(); });
    EXPECT_EQ(outside, 3u);  // no selection at all
    session().document.selection = mask_from_rect(Rect{100, 60, 50, 40});
    drag(screen(20, 20), screen(60, 40), {}, 4, [&](int, FrameInput&) { outside = app.tool_input.tool_drag.index(); });
    // That lasso's release replaced the selection (a straight line selects nothing).
    session().document.selection = mask_from_rect(Rect{100, 60, 50, 40});
    // The selection spans x 100 to 150 and y 60 to 100, so a press at (110, 70) falls inside it
    // and (20, 20) does not.
    drag(screen(110, 70), screen(130, 80), {}, 4, [&](int, FrameInput&) { inside = app.tool_input.tool_drag.index(); });
    EXPECT_EQ(outside, 3u);
    // These numbers follow the order of the variant's alternatives; reordering them means updating
    // the indexes here.
    EXPECT_EQ(inside, 5u);
}

TEST_F(ToolPhase, HealAndCloneStampPressedWithAltRecordNoDrag) {
    for (const char* tool : {"heal", "clone_stamp"}) {
        app.set_active_tool(tool);
        FrameInput keys;
        keys.alt = true;
        // Reset for each tool, so the second cannot pass on the value sampled for the first.
        size_t tag = 99;
        drag(screen(40, 40), screen(90, 60), keys, 5, [&](int, FrameInput&) { tag = app.tool_input.tool_drag.index(); });
        EXPECT_EQ(tag, 0u) << tool;
    }
    EXPECT_TRUE(undo_names().empty());
    EXPECT_TRUE(app.messages.alerts.empty());
}

TEST_F(ToolPhase, ABrushShowsItsOutlineOrThePlusWithTheBrushPreviewOff) {
    app.set_active_tool("brush");
    FrameInput keys;
    keys.pointer = screen(50, 50);
    frame(keys);
    frame(keys);
    ASSERT_TRUE(app.tool_input.cursor);
    EXPECT_EQ(cursor_kind_text(*app.tool_input.cursor), "brush");
    app.canvas.flags.show_brush_preview = false;
    frame(keys);
    ASSERT_TRUE(app.tool_input.cursor);
    EXPECT_EQ(cursor_kind_text(*app.tool_input.cursor), "plus");
    // The toolkit is told to hide the system pointer, which would otherwise show along with the
    // canvas's own cursor.
    EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_None);
    // Off the canvas no cursor is chosen.
    keys.pointer = {5.f, 5.f};
    frame(keys);
    EXPECT_FALSE(app.tool_input.cursor);
}

TEST_F(ToolPhase, OvDebugPrintsOneLinePerFrameAlsoOffTheCanvas) {
    const test::ScopedEnv debug("OV_DEBUG", std::string(""));
    app.set_active_tool("brush");
    FrameInput keys;
    keys.pointer = {5.f, 6.f};  // in the window, left of the canvas
    // This frame runs before the capture starts, so its output is not counted among the four lines
    // below.
    frame(keys);
    ::testing::internal::CaptureStderr();
    frame(keys);
    frame(keys);
    keys.pointer = screen(10, 10);
    frame(keys);
    keys.inside_window = false;
    frame(keys);
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> lines;
    // Splits at each newline and leaves out the newline itself: "a\nb\n" gives "a" and "b". Text
    // after the last newline would be dropped.
    for (size_t at = 0, nl; (nl = err.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(err.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 4u) << err;
    EXPECT_NE(lines[0].find("hovered false pressed false started false dragged false stopped false clicked false ptr (5, 6)"),
              std::string::npos)
        << lines[0];
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(lines[0].rfind("canvas ", 0), 0u);
    EXPECT_NE(lines[2].find("hovered true"), std::string::npos) << lines[2];
    // With the pointer outside the window there is no position to print, yet the frame still
    // writes its line.
    EXPECT_NE(lines[3].find("ptr None"), std::string::npos) << lines[3];
}

TEST_F(ToolPhase, ALassoDragThatStaysPutAddsNoPoints) {
    app.set_active_tool("lasso");
    FrameInput keys;
    keys.pointer = screen(50, 50);
    frame(keys);
    keys.left = true;
    frame(keys);
    keys.pointer = screen(60, 50);  // past the drag threshold
    frame(keys);
    // A move of 0.3 across and 0.1 down, about 0.32 in all, followed by a frame with no move.
    // Neither may add a point, or holding the pointer still would grow the list frame by frame.
    keys.pointer = screen(60.3f, 50.1f);
    frame(keys);
    frame(keys);
    // Read before the release: the pointer refers into the variant, and the release puts another
    // alternative there.
    const auto* lasso = std::get_if<drag::Lasso>(&app.tool_input.tool_drag);
    ASSERT_TRUE(lasso);
    ASSERT_EQ(lasso->points.size(), 2u);
    EXPECT_FLOAT_EQ(lasso->points[0].x, 50.f);  // the press point first
    EXPECT_FLOAT_EQ(lasso->points[1].x, 60.f);
    keys.left = false;
    frame(keys);
    EXPECT_EQ(app.tool_input.tool_drag.index(), 0u);
}

TEST_F(ToolPhase, AReleaseWithoutADragPastTheThresholdIsAClick) {
    app.set_active_tool("brush");
    FrameInput keys;
    keys.pointer = screen(50, 50);
    frame(keys);
    keys.left = true;
    frame(keys);
    // From (50, 50) this is 3 across and 1 down, about 3.2 in all.
    keys.pointer = screen(53, 51);  // under the toolkit's threshold
    frame(keys);
    keys.left = false;
    frame(keys);
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Brush"});
    const TileMap& tiles = *session().document.find_layer(*session().active_layer)->tiles();
    EXPECT_LT(tiles.read_pixel(53, 51).r, 0.1f);  // one dab at the release point
    // The pixel 20 below the release point stays bare, which bounds the size of the dab.
    EXPECT_GT(tiles.read_pixel(53, 51 + 20).r, 0.9f);
}

TEST_F(ToolPhase, AReleaseWithoutAnyPointerPositionStillEndsTheStroke) {
    app.set_active_tool("brush");
    FrameInput keys;
    keys.pointer = screen(40, 40);
    frame(keys);
    keys.left = true;
    frame(keys);
    keys.pointer = screen(90, 40);
    frame(keys);
    keys.left = false;
    // The release and the loss of the position arrive in the same frame, so the stroke has to end
    // without a point to end at.
    keys.inside_window = false;  // the pointer left the window as the button came up
    frame(keys);
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Brush"});
    EXPECT_FALSE(view().stroke);
    EXPECT_EQ(app.tool_input.tool_drag.index(), 0u);
}

TEST_F(ToolPhase, AQuickSelectionStrokeInNewSelectionModeStartsAfreshThenAdds) {
    app.set_active_tool("quick_select");
    session().document.selection = mask_from_rect(Rect{10, 10, 30, 30});
    FrameInput keys;
    keys.shift = true;  // Shift adds to what is there
    drag(screen(100, 60), screen(140, 70), keys, 4);
    EXPECT_TRUE(session().document.selection);
    // Shift adds for its own stroke only; the mode option stays at 0, so the next stroke without
    // Shift still starts a new selection.
    EXPECT_EQ(app.tool_options.quick_select_mode, 0u);
    drag(screen(100, 60), screen(140, 70), {}, 4);
    // The selection there before was set aside: only what the stroke added is selected.
    ASSERT_TRUE(session().document.selection);
    // (20, 20) lies in the first rectangle, which spans 10 to 40 both ways, so a stroke that kept
    // the old selection would leave it selected.
    EXPECT_EQ(mask_value_at(*session().document.selection, 20, 20), 0.f);
    // The stroke without Shift moved the mode from 0 to 1, so that further strokes add to its
    // result.
    EXPECT_EQ(app.tool_options.quick_select_mode, 1u);
    const auto* record = std::get_if<drag::QuickSelect>(&app.tool_input.tool_drag);
    EXPECT_FALSE(record);  // consumed at the release
}

TEST_F(ToolPhase, ACommandDuringAStrokeRecordsItFirstAndTheRestOfTheDragPaintsNothing) {
    app.set_active_tool("brush");
    std::vector<std::string> after_command;
    drag(screen(20, 40), screen(180, 40), {}, 8, [&](int k, FrameInput&) {
        if (k != 3) return;
        app.run_command(nullptr, "view.rulers");
        // Sampled right after the command, while the button is still down, to show that the stroke
        // was recorded then and not at the release.
        after_command = undo_names();
    });
    EXPECT_EQ(after_command, std::vector<std::string>{"Brush"});
    // A second "Brush" here would mean the rest of the drag had opened a new stroke.
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Brush"});
    const TileMap& tiles = *session().document.find_layer(*session().active_layer)->tiles();
    EXPECT_GT(tiles.read_pixel(170, 40).r, 0.9f);  // past the command nothing was painted
    // One undo must take back the whole part painted before the command; (40, 40) lies near the
    // start of the path.
    ASSERT_TRUE(session().undo().ok());
    EXPECT_GT(tiles.read_pixel(40, 40).r, 0.99f);
}

TEST_F(ToolPhase, AToolWithoutAClickRuleSaysSo) {
    app.set_active_tool("no_such_tool");
    FrameInput keys;
    keys.pointer = screen(50, 50);
    frame(keys);
    keys.left = true;
    frame(keys);
    keys.left = false;
    frame(keys);
    // The press and release without a move make a click, and the unknown tool name ends in this
    // status text. It is compared word for word, so a change of wording must be made here too.
    EXPECT_EQ(app.messages.status, "This tool is not available in Orvane for Windows yet.");
}

}  // namespace
}  // namespace orvane
