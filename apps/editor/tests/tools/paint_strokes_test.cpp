// Brush-engine strokes begun and finished the way the canvas does: the clone offset
// with Aligned on and off, the Fade record each stroke leaves, the rename of the pencil
// and the eraser, and an unfinished stroke recorded before the next one paints.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/fade_record.h"
#include "tools/canvas_harness.h"
#include "tools/paint_strokes.h"

namespace orvane {
namespace {

class PaintStrokes : public test::CanvasHarness {
protected:
    const TileMap& pixels() { return *session().document.find_layer(*session().active_layer)->tiles(); }
    void stroke(const std::string& tool, ViewPoint from, ViewPoint to) {
        app.set_active_tool(tool);
        ASSERT_FALSE(begin_paint_stroke(app, tool, from));
        paint_stroke_step(app, to);
        ASSERT_TRUE(finish_paint_stroke(app).ok());
    }
};

TEST_F(PaintStrokes, WithAlignedOnTheFirstStrokeAfterASourceFixesTheOffsetForTheNext) {
    app.tools.aligned = true;
    set_clone_source(app, {20.f, 30.f});
    stroke("clone_stamp", {100.f, 80.f}, {110.f, 80.f});
    EXPECT_TRUE(app.tool_input.clone_offset_fixed);
    EXPECT_FLOAT_EQ(app.tool_input.clone_offset.x, -80.f);
    EXPECT_FLOAT_EQ(app.tool_input.clone_offset.y, -50.f);
    stroke("clone_stamp", {150.f, 20.f}, {160.f, 20.f});
    EXPECT_FLOAT_EQ(app.tool_input.clone_offset.x, -80.f);  // the same distance again
    EXPECT_FLOAT_EQ(app.tool_input.clone_offset.y, -50.f);
    // A new Alt-click clears the fixed offset; the next stroke fixes it anew.
    set_clone_source(app, {10.f, 10.f});
    EXPECT_FALSE(app.tool_input.clone_offset_fixed);
    stroke("heal", {60.f, 70.f}, {65.f, 70.f});
    EXPECT_FLOAT_EQ(app.tool_input.clone_offset.x, -50.f);
    EXPECT_FLOAT_EQ(app.tool_input.clone_offset.y, -60.f);
}

TEST_F(PaintStrokes, WithAlignedOffEveryStrokeStartsAtTheSource) {
    app.tools.aligned = false;
    set_clone_source(app, {20.f, 30.f});
    stroke("clone_stamp", {100.f, 80.f}, {110.f, 80.f});
    EXPECT_FALSE(app.tool_input.clone_offset_fixed);
    app.set_active_tool("clone_stamp");
    ASSERT_FALSE(begin_paint_stroke(app, "clone_stamp", {150.f, 20.f}));
    ASSERT_TRUE(view().stroke);
    EXPECT_FLOAT_EQ(view().stroke->params.source_offset[0], 20.f - 150.f);
    EXPECT_FLOAT_EQ(view().stroke->params.source_offset[1], 30.f - 20.f);
    EXPECT_TRUE(finish_paint_stroke(app).ok());
}

TEST_F(PaintStrokes, EachStrokeLeavesItsFadeRecordUnderItsLabel) {
    stroke("pencil", {20.f, 20.f}, {120.f, 20.f});
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Pencil"});
    const FadeRecord* fade = current_fade_record(session());
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->label, "Pencil");
    EXPECT_EQ(fade->layer, *session().active_layer);
    // The record holds the layer as it was before the stroke: white where it painted.
    EXPECT_GT(fade->pixels.read_pixel(60, 20).r, 0.99f);
    EXPECT_LT(pixels().read_pixel(60, 20).r, 0.01f);

    stroke("eraser", {20.f, 20.f}, {120.f, 20.f});
    EXPECT_EQ(undo_names(), (std::vector<std::string>{"Pencil", "Eraser"}));
    ASSERT_TRUE(current_fade_record(session()));
    EXPECT_EQ(current_fade_record(session())->label, "Eraser");
    EXPECT_LT(current_fade_record(session())->pixels.read_pixel(60, 20).r, 0.01f);
}

TEST_F(PaintStrokes, ANewStrokeFirstRecordsTheUnfinishedOne) {
    app.set_active_tool("brush");
    ASSERT_FALSE(begin_paint_stroke(app, "brush", {20.f, 20.f}));
    paint_stroke_step(app, {80.f, 20.f});
    ASSERT_FALSE(begin_paint_stroke(app, "brush", {20.f, 100.f}));
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Brush"});
    ASSERT_TRUE(finish_paint_stroke(app).ok());
    EXPECT_EQ(undo_names(), (std::vector<std::string>{"Brush", "Brush"}));
    // Undoing both gives the white page back: no dab was left outside the history.
    ASSERT_TRUE(session().undo().ok());
    ASSERT_TRUE(session().undo().ok());
    EXPECT_GT(pixels().read_pixel(50, 20).r, 0.99f);
    EXPECT_GT(pixels().read_pixel(20, 100).r, 0.99f);
}

TEST_F(PaintStrokes, FinishingWithoutAStrokeSucceedsAndChangesNothing) {
    const uint64_t counter = view().change_counter;
    EXPECT_TRUE(finish_paint_stroke(app).ok());
    EXPECT_EQ(view().change_counter, counter);
    EXPECT_TRUE(undo_names().empty());
}

TEST_F(PaintStrokes, StrokesAreRefusedWithoutALayerOrOnALockedOne) {
    session().active_layer.reset();
    auto refused = begin_paint_stroke(app, "brush", {20.f, 20.f});
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "Select a layer first.");
    session().repair_active_layer();
    session().document.find_layer_mut(*session().active_layer)->props.locked = true;
    refused = begin_paint_stroke(app, "brush", {20.f, 20.f});
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("locked"), std::string::npos) << *refused;
    EXPECT_FALSE(view().stroke);
    EXPECT_TRUE(undo_names().empty());
}

// A drag frame whose pointer passed a corner on its way (several window events between
// two frames) paints through the corner, as the same path over two frames does.
TEST_F(PaintStrokes, ADragFramePaintsThroughEveryPointThePointerPassed) {
    app.set_active_tool("pencil");
    const ViewPoint a = screen(20.f, 20.f), corner = screen(150.f, 20.f), end = screen(150.f, 120.f);
    auto l_stroke = [&](bool one_frame) {
        test::FrameInput in;
        in.pointer = a;
        frame(in);
        in.left = true;
        frame(in);
        if (one_frame) {
            app.input.pointer_trail = {Point2f{corner.x, corner.y}};
        } else {
            in.pointer = corner;
            frame(in);
        }
        in.pointer = end;
        frame(in);
        app.input.pointer_trail.clear();
        in.left = false;
        frame(in);
        frame(in);
    };
    l_stroke(true);
    ASSERT_EQ(undo_names(), std::vector<std::string>{"Pencil"});
    const TileMap passed = pixels();
    EXPECT_LT(passed.read_pixel(150, 20).r, 0.01f);  // the corner
    EXPECT_GT(passed.read_pixel(85, 70).r, 0.99f);   // the straight line from start to end
    ASSERT_TRUE(session().undo().ok());
    l_stroke(false);
    for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            const Rgba p = passed.read_pixel(x, y), q = pixels().read_pixel(x, y);
            ASSERT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a) << x << "," << y;
        }
}

TEST_F(PaintStrokes, TheMixerBrushCarriesItsColourToTheNextStroke) {
    EXPECT_FALSE(app.tool_input.mixer_load);
    stroke("mixer_brush", {20.f, 20.f}, {60.f, 20.f});
    EXPECT_TRUE(app.tool_input.mixer_load);
}

TEST_F(PaintStrokes, TheMixerBrushsNextStrokeStartsWithThePaintLeftOnTheBrush) {
    app.tools.foreground = {1.f, 0.f, 0.f};
    app.set_active_tool("mixer_brush");
    ASSERT_FALSE(begin_paint_stroke(app, "mixer_brush", {20.f, 20.f}));
    paint_stroke_step(app, {120.f, 20.f});
    ASSERT_TRUE(view().stroke);
    const std::array<float, 4> left = view().stroke->paint_color;
    ASSERT_TRUE(finish_paint_stroke(app).ok());
    // Some paint was used up, and the colour is the loaded red drifting, not the canvas's white.
    ASSERT_LT(left[3], 1.f);
    ASSERT_TRUE(app.tool_input.mixer_load);
    EXPECT_EQ(*app.tool_input.mixer_load, left);

    ASSERT_FALSE(begin_paint_stroke(app, "mixer_brush", {20.f, 100.f}));
    ASSERT_TRUE(view().stroke);
    EXPECT_EQ(view().stroke->params.mixer_color, (std::optional<std::array<float, 4>>(left)));
    ASSERT_TRUE(finish_paint_stroke(app).ok());
}

}  // namespace
}  // namespace orvane
