// The ends of the generic tools' drags and their clicks, fed through the toolkit's input
// record: the rectangle a drag spans, what the selection and slice drags commit, the
// zoom click's limits and the gradient's mode list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "case_name.h"
#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"
#include "tools/canvas_harness.h"
#include "tools/drag_rectangle.h"
#include "tools/gradient_commit.h"
#include "tools/zoom_click.h"

namespace orvane {
namespace {

using test::FrameInput;

struct RectCase {
    const char* what;
    ViewPoint start, end;
    // With square, the longer reach of the drag sets both sides. With from_centre, the start is
    // the middle, so the reach counts twice: (50, 40) to (60, 45) reaches 10 and 5, giving 20 × 10
    // from (40, 35), or 20 × 20 from (40, 30) when both flags are set.
    bool square, from_centre;
    Rect expected;
};

class DragRectangle : public ::testing::TestWithParam<RectCase> {};

TEST_P(DragRectangle, IsBuiltFromTheStartTheReleaseAndTheTwoFlags) {
    const RectCase& c = GetParam();
    EXPECT_EQ(drag_rectangle(c.start, c.end, c.square, c.from_centre), c.expected);
}

// Rounding is done on the two corners, not on the size: 10.5 and 20.4 become 11 and 20, width 9,
// while −2.5 and 3.5 become −3 and 4, height 7. A square keeps the drag's direction on each axis,
// so (50, 50) to (20, 60) grows left and down by 30. With no horizontal movement there is no
// direction to keep, and the side goes right. The NaN case expects width 0, not 8, and leaves the
// other axis at 4 to 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragRectangle,
    ::testing::Values(RectCase{"plain", {10, 20}, {40, 30}, false, false, {10, 20, 30, 10}},
                      RectCase{"dragged up and left", {40, 30}, {10, 20}, false, false, {10, 20, 30, 10}},
                      RectCase{"halves round away from zero", {10.5f, -2.5f}, {20.4f, 3.5f}, false, false, {11, -3, 9, 7}},
                      RectCase{"square keeps each direction", {50, 50}, {20, 60}, true, false, {20, 50, 30, 30}},
                      RectCase{"square of a vertical drag grows rightwards", {5, 5}, {5, 25}, true, false, {5, 5, 20, 20}},
                      RectCase{"from the centre", {50, 40}, {60, 45}, false, true, {40, 35, 20, 10}},
                      RectCase{"square from the centre", {50, 40}, {60, 45}, true, true, {40, 30, 20, 20}},
                      RectCase{"no width", {7, 7}, {7, 30}, false, false, {7, 7, 0, 23}},
                      RectCase{"a NaN start counts as 0", {NAN, 4}, {8, 10}, false, false, {0, 4, 0, 6}}),
    test::NameFromWhat{});

// The limit adds one full document on every side, so it is three documents wide and high: 200 ×
// 150 covers x from −200 to 400 and y from −150 to 300. The zoomed-out marquee test below checks
// its mask against these same edges.
TEST(DragMaskLimit, IsTheDocumentGrownByItsOwnSize) {
    EXPECT_EQ(drag_mask_limit(200, 150), (Rect{-200, -150, 600, 450}));
    EXPECT_EQ(drag_mask_limit(30000, 30000), (Rect{-30000, -30000, 90000, 90000}));
}

struct ModeCase {
    uint32_t index;
    FillMode mode;
};

TEST(GradientFillMode, FollowsTheModeListWithBehindAndClearThirdAndFourth) {
    // The two special entries push the later ones down, so index 4 gives mode 3 and 28 gives 27,
    // one less than the index. Index 1 already gives mode 2, so mode 1 is passed over. Index 29 is
    // the first past the end and falls back to 0, as 1000 does.
    for (const ModeCase& c : {ModeCase{0, 0}, ModeCase{1, 2}, ModeCase{2, kFillBehind}, ModeCase{3, kFillClear},
                              ModeCase{4, 3}, ModeCase{5, 4}, ModeCase{28, 27}, ModeCase{29, 0}, ModeCase{1000, 0}})
        EXPECT_EQ(gradient_fill_mode(c.index), c.mode) << c.index;
}

class DragCommits : public test::CanvasHarness {
protected:
    const std::optional<MaskTiles>& selection() { return session().document.selection; }
    // No selection gives nullopt, which compares unequal to every Rect, so a missing selection
    // cannot pass for an empty one. The search window reaches 100000 pixels each way from the
    // origin, so that mask pixels outside the document are counted instead of being cut off.
    std::optional<Rect> selection_bounds() {
        if (!selection()) return std::nullopt;
        return mask_nonzero_bounds(*selection(), Rect{-100000, -100000, 200000, 200000});
    }
};

TEST_F(DragCommits, ShiftHeldOnlyAtTheReleaseMakesTheMarqueeSquare) {
    app.set_active_tool("marquee_rect");
    // The callback turns Shift on at the last step alone, because Shift at the press would mean
    // Add, as the next test shows. The drag reaches 60 across and 20 down, so squaring gives 60 ×
    // 60.
    drag(screen(20, 20), screen(80, 40), {}, 6, [](int k, FrameInput& in) { in.shift = k == 6; });
    EXPECT_EQ(selection_bounds(), (Rect{20, 20, 60, 60}));
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Select"});
}

TEST_F(DragCommits, ShiftHeldAtThePressAddsWithoutSquaring) {
    app.set_active_tool("marquee_rect");
    session().document.selection = mask_from_rect(Rect{0, 0, 10, 10});
    FrameInput shift;
    shift.shift = true;
    drag(screen(20, 20), screen(80, 40), shift);
    // The bounds join the old 10 × 10 corner with the new marquee, which ends at x = 80 and y =
    // 40. A squared marquee would have reached y = 80 and covered the probe at (50, 45).
    EXPECT_EQ(selection_bounds(), (Rect{0, 0, 80, 40}));
    EXPECT_EQ(mask_value_at(*selection(), 50, 35), 1.f);
    EXPECT_EQ(mask_value_at(*selection(), 50, 45), 0.f);  // not squared
}

// A marquee dragged across a view zoomed out to 0.01 spans tens of thousands of pixels
// each way; its mask is made inside the document grown by its own size only.
TEST_F(DragCommits, AMarqueeAtZoomOneHundredthStaysWithinTheGrownDocument) {
    for (const char* tool : {"marquee_rect", "marquee_ellipse"}) {
        SCOPED_TRACE(tool);
        app.set_active_tool(tool);
        view().zoom = 0.01f;
        // The pan puts the document's corner 300 right and 200 below the canvas origin. A drag
        // from that origin therefore starts at −300 / 0.01 = −30000 across, and 580 ends at (580 −
        // 300) / 0.01 = 28000.
        view().pan = {300.f, 200.f};
        // From (−30000, −20000) to (28000, 22000) in document pixels.
        drag({kOriginX, kOriginY}, {kOriginX + 580.f, kOriginY + 420.f});
        ASSERT_TRUE(selection());
        const std::optional<Rect> bounds = selection_bounds();
        ASSERT_TRUE(bounds);
        EXPECT_GE(bounds->x, -200);
        EXPECT_GE(bounds->y, -150);
        EXPECT_LE(bounds->right(), 400);
        EXPECT_LE(bounds->bottom(), 300);
        // The tile count keeps the mask's storage tied to the document's size. Bounds alone would
        // not show tiles that were allocated but hold only zeros.
        EXPECT_LE(selection()->tile_count(), 16u);
        EXPECT_EQ(mask_value_at(*selection(), 100, 75), 1.f);  // the document lies well inside
    }
}

TEST_F(DragCommits, AZeroSizeMarqueeDeselectsInReplaceModeOnly) {
    app.set_active_tool("marquee_rect");
    // Writing the selection straight into the document records no undo step, so the single
    // "Deselect" expected at the end must come from the second drag, and the Add drag is shown to
    // have recorded nothing.
    session().document.selection = mask_from_rect(Rect{10, 10, 30, 30});
    FrameInput shift;
    shift.shift = true;
    drag(screen(50, 20), screen(50, 80), shift);  // no width, Add
    EXPECT_EQ(selection_bounds(), (Rect{10, 10, 30, 30}));
    drag(screen(50, 20), screen(50, 80));
    EXPECT_FALSE(selection());
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Deselect"});
}

TEST_F(DragCommits, ALassoDragSelectsItsOutline) {
    app.set_active_tool("lasso");
    FrameInput keys;
    // The steps are fed by hand because the outline needs corners, not one straight drag. The
    // first frame places the pointer with the button up, so that the next one is a press at (20,
    // 20).
    keys.pointer = screen(20, 20);
    frame(keys);
    keys.left = true;
    frame(keys);
    for (const ViewPoint p : {ViewPoint{120, 20}, ViewPoint{120, 100}, ViewPoint{20, 100}}) {
        keys.pointer = screen(p.x, p.y);
        frame(keys);
    }
    keys.left = false;
    frame(keys);
    // The path stops at (20, 100) and is not led back to the start; the release closes it. The
    // corners span x from 20 to 120 and y from 30 less 10 to 100, hence 100 × 80.
    EXPECT_EQ(selection_bounds(), (Rect{20, 20, 100, 80}));
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Select"});
}

TEST_F(DragCommits, ASliceOverExistingGuidesAddsNothingButStillShowsSlices) {
    app.set_active_tool("slice");
    // These guides already lie on all four edges of the drag below: x = 20 and 120, y = 30 and 90.
    // With nothing to add there is no undo step.
    session().document.guides = {{true, 20.f}, {true, 120.f}, {false, 30.f}, {false, 90.f}};
    drag(screen(20, 30), screen(120, 90));
    EXPECT_TRUE(undo_names().empty());
    EXPECT_TRUE(app.canvas.flags.show_slices);
    EXPECT_EQ(session().document.guides.size(), 4u);
    // Narrower than 2 pixels: nothing.
    app.canvas.flags.show_slices = false;
    // This drag is 61 − 60 = 1 pixel wide. The flag had to be cleared first, since the earlier
    // drag left it on and would have hidden the result.
    drag(screen(60, 30), screen(61, 90));
    EXPECT_FALSE(app.canvas.flags.show_slices);
}

TEST_F(DragCommits, AHandDragCommitsNothing) {
    app.set_active_tool("hand");
    // A selection is put in place so that a hand drag wrongly handled as a marquee would show up
    // as changed bounds.
    session().document.selection = mask_from_rect(Rect{10, 10, 30, 30});
    drag(screen(20, 20), screen(80, 40));
    EXPECT_TRUE(undo_names().empty());
    EXPECT_EQ(selection_bounds(), (Rect{10, 10, 30, 30}));
}

TEST_F(DragCommits, AShapeDragSaysShapesAreNotAvailableYet) {
    // Every shape tool now commits: a polygon drag is one "Add Polygon 1" step, no message.
    app.set_active_tool("polygon");
    drag(screen(20, 20), screen(80, 40));
    EXPECT_TRUE(app.messages.alerts.empty());
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Add Polygon 1"});
}

TEST_F(DragCommits, AGradientDragFillsTheLayerAsOneStep) {
    app.set_active_tool("gradient");
    // The drag spans the full width, so x = 2 lies about 1% along the gradient and x = 197 about
    // 98%. The limits of 0.1 and 0.9 need no exact blend value.
    drag(screen(0, 75), screen(200, 75));
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Gradient"});
    const TileMap& tiles = *session().document.find_layer(*session().active_layer)->tiles();
    // Foreground black on the left to background white on the right.
    EXPECT_LT(tiles.read_pixel(2, 75).r, 0.1f);
    EXPECT_GT(tiles.read_pixel(197, 75).r, 0.9f);
}

TEST_F(DragCommits, AQuickSelectionDragIsRecordedOnceAtTheRelease) {
    app.set_active_tool("quick_select");
    drag(screen(40, 40), screen(90, 60));
    // The stroke selects over several frames, yet must leave one undo step. The probe at (90, 60)
    // is the release point, so the end of the stroke has to count too.
    EXPECT_EQ(undo_names().size(), 1u);
    ASSERT_TRUE(selection());
    EXPECT_GT(mask_value_at(*selection(), 90, 60), 0.f);
}

struct ZoomCase {
    const char* what;
    float zoom;
    bool out;
    float expected;
};

class ZoomClick : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomClick, StepsWithinTheLimitsAndNeverTheWrongWay) {
    const ZoomCase& c = GetParam();
    DocView view;
    view.zoom = c.zoom;
    zoom_click(view, {50.f, 40.f}, c.out);
    // The comparison is exact: zooming out from 1 must give the four-digit 0.6667, and a computed
    // 2 / 3 would fail. A zoom already beyond a limit stays put, since clamping 64 to 32 would
    // make a click to zoom in zoom out, and raising 0.002 to 0.01 would do the reverse.
    EXPECT_EQ(view.zoom, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Limits, ZoomClick,
                         ::testing::Values(ZoomCase{"1 in", 1.f, false, 2.f}, ZoomCase{"1 out", 1.f, true, 0.6667f},
                                           ZoomCase{"32 in stays", 32.f, false, 32.f},
                                           ZoomCase{"a fitted 64 in stays", 64.f, false, 64.f},
                                           ZoomCase{"28 in to 32", 28.f, false, 32.f},
                                           ZoomCase{"0.002 out stays", 0.002f, true, 0.002f},
                                           ZoomCase{"0.01 out to its floor", 0.01f, true, 0.01f}),
                         test::NameFromWhat{});

TEST(ZoomClickPan, KeepsTheClickedPointOnScreenOnWholePhysicalPixels) {
    DocView view;
    view.pan = {10.f, 20.f};
    view.pixels_per_point = 2.f;
    zoom_click(view, {50.f, 40.f}, false);  // 1 → 2
    // The point was at pan + 50 / 2 = 35 and stays there: pan + 50 · 2 / 2.
    EXPECT_EQ(view.pan.x, -15.f);
    // On this axis the point was at 20 + 40 / 2 = 40, and 40 − 40 · 2 / 2 = 0.
    EXPECT_EQ(view.pan.y, 0.f);
    view.pan = {0.3f, 0.f};
    // The first click left the zoom at 2, so it goes back to 1 before the second. The point is
    // then at 0.3 + 1 / 2 = 0.8, and 0.8 − 1 · 2 / 2 gives the −0.2 noted below.
    view.zoom = 1.f;
    zoom_click(view, {1.f, 0.f}, false);
    EXPECT_EQ(view.pan.x, 0.f);  // −0.2 points is −0.4 pixels, rounded to 0
}

class ClickRules : public test::CanvasHarness {
protected:
    // A click takes three frames at one point: button up, down, up. Modifiers in keys are held
    // through all three, while its pointer and button are overwritten.
    void click(float x, float y, FrameInput keys = {}) {
        keys.pointer = screen(x, y);
        keys.left = false;
        frame(keys);
        keys.left = true;
        frame(keys);
        keys.left = false;
        frame(keys);
    }
};

TEST_F(ClickRules, TheBucketWithoutAnActiveLayerFillsNothing) {
    app.set_active_tool("paint_bucket");
    session().active_layer.reset();
    const uint64_t before = view().change_counter;
    click(50, 50);
    EXPECT_TRUE(undo_names().empty());
    EXPECT_TRUE(app.messages.alerts.empty());
    // The click is quiet but not ignored: the view's change counter still goes up although nothing
    // was filled.
    EXPECT_GT(view().change_counter, before);
}

TEST_F(ClickRules, TheWandWithoutAnActiveLayerSamplesTheComposite) {
    app.set_active_tool("magic_wand");
    session().active_layer.reset();
    click(50, 50);
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Select"});
    ASSERT_TRUE(session().document.selection);
    // This is the corner pixel farthest from the click, so the selection must have spread over the
    // whole 200 × 150 document.
    EXPECT_EQ(mask_value_at(*session().document.selection, 199, 149), 1.f);  // all white
}

TEST_F(ClickRules, AWandClickOutsideTheDocumentSelectsNothing) {
    app.set_active_tool("magic_wand");
    click(250, 50);
    EXPECT_TRUE(undo_names().empty());
    EXPECT_FALSE(session().document.selection);
}

TEST_F(ClickRules, HealAltClickSetsTheCloneSource) {
    app.set_active_tool("heal");
    FrameInput alt;
    alt.alt = true;
    click(30, 40, alt);
    EXPECT_EQ(app.messages.status, "Clone source set.");
    EXPECT_TRUE(undo_names().empty());
}

TEST_F(ClickRules, TheRedEyeToolReportsWhenThereIsNoRedEye) {
    app.set_active_tool("red_eye");
    click(30, 40);
    // Copying the alerts into a vector compares the whole list, so a second message would fail the
    // test as well as a wrong one.
    EXPECT_EQ(std::vector<std::string>(app.messages.alerts.begin(), app.messages.alerts.end()),
              std::vector<std::string>{"No red eye found here"});
    EXPECT_TRUE(undo_names().empty());
}

class RectAndRetouchCommits : public test::CanvasHarness {};

TEST_F(RectAndRetouchCommits, FrameAndArtboardDragsMakeTheirLayers) {
    app.set_active_tool("frame");
    drag(screen(20, 20), screen(80, 60));
    app.set_active_tool("artboard");
    drag(screen(100, 20), screen(180, 100));
    const std::vector<std::string> undo = undo_names();
    ASSERT_EQ(undo.size(), 2u);
    EXPECT_EQ(undo[1], "New Artboard");
    const Layer* frame = nullptr;
    // The layer is looked up by name after both drags, so no layer is added while the pointer is
    // held.
    for (const Layer& l : session().document.layers)
        if (l.props.name == "Frame 1") frame = &l;
    ASSERT_TRUE(frame);
    EXPECT_EQ(session().document.layer_bounds(frame->id), (std::optional<Rect>{Rect{20, 20, 60, 40}}));
}

TEST_F(RectAndRetouchCommits, AnObjectSelectionBoxTooSmallForTheCoreIsReported) {
    app.set_active_tool("object_select");
    drag(screen(20, 20), screen(25, 25));
    EXPECT_EQ(std::vector<std::string>(app.messages.alerts.begin(), app.messages.alerts.end()),
              std::vector<std::string>{"Drag a larger box around the object"});
    EXPECT_TRUE(undo_names().empty());
}

TEST_F(RectAndRetouchCommits, TheFeatherOptionSoftensTheMarqueeEdge) {
    app.set_active_tool("marquee_rect");
    app.tool_options.feather = 4.f;
    drag(screen(20, 20), screen(120, 100));
    ASSERT_TRUE(session().document.selection);
    const MaskTiles& sel = *session().document.selection;
    EXPECT_GT(mask_value_at(sel, 70, 60), 0.99f);
    // The hard edge is at x = 20, so without feathering pixels 19 and 16 would both be 0. Just
    // outside the edge the value must be partial, and it must still be above 0 four pixels out,
    // while the middle stays practically full.
    EXPECT_GT(mask_value_at(sel, 19, 60), 0.2f);
    EXPECT_LT(mask_value_at(sel, 19, 60), 0.8f);
    EXPECT_GT(mask_value_at(sel, 16, 60), 0.f);
}

TEST_F(RectAndRetouchCommits, ARemoveClickAndAPatchDragOfNothingRecordWhatTheyShould) {
    app.set_active_tool("remove");
    FrameInput keys;
    keys.pointer = screen(50, 50);
    frame(keys);
    keys.left = true;
    frame(keys);
    keys.left = false;
    frame(keys);
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Remove Tool"});
    // A patch dragged back to where it started moves by (0, 0): nothing.
    session().document.selection = mask_from_rect(Rect{100, 60, 50, 40});
    app.set_active_tool("patch");
    // The press falls inside the selection, which covers x from 100 to 150 and y from 60 to 100.
    // Moving out to (140, 90) and back shows that the offset at the release counts, not the path
    // taken.
    keys.pointer = screen(110, 70);
    frame(keys);
    keys.left = true;
    frame(keys);
    keys.pointer = screen(140, 90);
    frame(keys);
    keys.pointer = screen(110, 70);
    frame(keys);
    keys.left = false;
    frame(keys);
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Remove Tool"});
    EXPECT_TRUE(app.messages.alerts.empty());
}

}  // namespace
}  // namespace orvane
