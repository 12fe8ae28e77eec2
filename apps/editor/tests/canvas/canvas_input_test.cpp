/*
 * Checks how wheel, gesture and drag input change a document view and a brush. The wheel tests
 * pass one input after another to the same view, so each expected pan or zoom builds on the
 * previous call. The brush test instead measures every pointer position from one fixed starting
 * state.
 */
#include "canvas/canvas_input.h"

#include <gtest/gtest.h>

#include "canvas/view_geometry.h"

namespace orvane {
namespace {

DocView view_of(uint32_t w, uint32_t h) {
    auto made = new_document_view("doc", int32_t(w), int32_t(h), {1, 1, 1, 1}, 72.f);
    // std::get throws if the creation returned something other than a view, so a failed setup ends
    // the test here.
    return std::move(std::get<DocView>(made));
}

TEST(CanvasWheel, AltWheelStepsTheZoomAboutThePointer) {
    DocView v = view_of(400, 300);
    v.zoom = 1.f;
    v.pan = {100.f, 50.f};
    const ViewPoint anchor{300.f, 250.f};
    // The document point under the pointer is taken before zooming; the pan has to change with the
    // zoom to keep it there.
    const ViewPoint before = view_screen_point_to_document(v, {0.f, 0.f}, anchor);
    apply_canvas_wheel(v, WheelInput{anchor, {0.f, 1.f}, 1.f, true, false});
    EXPECT_EQ(v.zoom, zoom_in_step(1.f));
    const ViewPoint after = view_screen_point_to_document(v, {0.f, 0.f}, anchor);
    EXPECT_NEAR(after.x, before.x, 0.5f);
    EXPECT_NEAR(after.y, before.y, 0.5f);
    apply_canvas_wheel(v, WheelInput{anchor, {0.f, -1.f}, 1.f, true, false});
    // One step in and one step out return exactly to 1, with no drift.
    EXPECT_EQ(v.zoom, 1.f);
}

TEST(CanvasWheel, ShiftPansAcrossAndPlainWheelPansBoth) {
    DocView v = view_of(100, 100);
    v.pan = {0.f, 0.f};
    apply_canvas_wheel(v, WheelInput{{}, {0.f, 30.f}, 1.f, false, true});
    EXPECT_EQ(v.pan.x, 30.f);
    EXPECT_EQ(v.pan.y, 0.f);
    apply_canvas_wheel(v, WheelInput{{}, {-5.f, 7.f}, 1.f, false, false});
    // The pan accumulates: 30 from the shifted wheel, then -5.
    EXPECT_EQ(v.pan.x, 25.f);
    EXPECT_EQ(v.pan.y, 7.f);
    // No delta and no gesture: nothing.
    apply_canvas_wheel(v, WheelInput{{}, {0.f, 0.f}, 1.f, true, false});
    EXPECT_EQ(v.pan.x, 25.f);
}

TEST(CanvasWheel, ZoomingInNeverLowersAFittedZoomAboveTheLimit) {
    DocView v = view_of(2, 2);
    fit_rect_in_view(v, 840.f, 640.f, Rect{0, 0, 2, 2});
    // Fitting a tiny document may go beyond the limit of 32 that wheel zooming keeps.
    ASSERT_EQ(v.zoom, 64.f);
    apply_canvas_wheel(v, WheelInput{{420.f, 320.f}, {0.f, 1.f}, 1.f, true, false});
    EXPECT_EQ(v.zoom, 64.f);
    // Zooming out still steps down, held to the limit.
    apply_canvas_wheel(v, WheelInput{{420.f, 320.f}, {0.f, -1.f}, 1.f, true, false});
    EXPECT_EQ(v.zoom, 32.f);
    // A gesture asking for more at the limit keeps it too.
    apply_canvas_wheel(v, WheelInput{{420.f, 320.f}, {}, 1.5f, false, false});
    // Multiplying would give 48, so the zoom stays at 32.
    EXPECT_EQ(v.zoom, 32.f);
}

TEST(BrushResize, SizeFollowsXAndHardnessFollowsY) {
    const BrushResize g{true, {100.f, 100.f}, 30.f, 0.5f};
    struct Case {
        ViewPoint p;
        float zoom;
        bool pencil;
        float size, hardness;
    };
    // The size changes by twice the horizontal distance in document pixels: 50 points at zoom 1
    // turn 30 into 130, and 10 points at zoom 0.5 are 20 pixels, giving 70. It is held between 1
    // and 5000. Hardness changes by 1 for 200 points, rising as the pointer moves up.
    for (const Case& c : {Case{{150.f, 100.f}, 1.f, true, 130.f, 0.5f},   // pencil keeps hardness
                          Case{{100.f, -100.f}, 1.f, false, 30.f, 1.f},   // 200 up: +1, held to 1
                          Case{{100.f, 150.f}, 1.f, false, 30.f, 0.25f},  // 50 down: −0.25
                          Case{{110.f, 100.f}, 0.5f, false, 70.f, 0.5f},  // at zoom 0.5 a point is 2 px
                          Case{{-5000.f, 100.f}, 1.f, false, 1.f, 0.5f},
                          Case{{9000.f, 100.f}, 1.f, false, 5000.f, 0.5f}}) {
        const auto got = brush_resize_at(g, c.p, c.zoom, 1.f, c.pencil);
        EXPECT_EQ(got.size, c.size) << c.p.x << "," << c.p.y;
        EXPECT_EQ(got.hardness, c.hardness) << c.p.x << "," << c.p.y;
    }
    EXPECT_TRUE(tool_has_brush_size("clone_stamp"));
    EXPECT_FALSE(tool_has_brush_size("move"));
}

}  // namespace
}  // namespace orvane
