// The crop box apart from any view: the automatic layout for each ratio, the handle hit
// test, the fit of a rotated box in the canvas and what the drags make of the box.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "tools/crop_box.h"

namespace orvane {
namespace {

// One row of the layout table. Custom sides of 0 mean that no custom ratio is set. The bounds are
// given as x, y, width and height, while the expected box holds two corners.
struct LayoutCase {
    std::string what;
    uint64_t preset;
    bool swap;
    float custom_w, custom_h;
    std::optional<Rect> bounds;
    CropBox expected;
};

// All rows share a 1000 × 600 canvas. Four by five at full height is 600 · 4 / 5 = 480 wide,
// leaving 260 on each side. Sixteen by nine at full width is 562.5 high, which becomes 563, from
// 19 to 582. In the selection row a square of 200 is centred in the span from 100 to 400, hence
// 150 to 350.
std::vector<LayoutCase> layout_cases() {
    return {
        {"free ratio takes the whole canvas", 0, false, 0, 0, std::nullopt, {0, 0, 1000, 600}},
        {"four by five is centred at full height", 3, false, 0, 0, std::nullopt, {260, 0, 740, 600}},
        {"four by five swapped is five by four", 3, true, 0, 0, std::nullopt, {125, 0, 875, 600}},
        {"original ratio is the canvas", 1, false, 0, 0, std::nullopt, {0, 0, 1000, 600}},
        {"sixteen by nine fills the width", 6, false, 0, 0, std::nullopt, {0, 19, 1000, 582}},
        {"a custom ratio wins over the preset", 6, false, 1, 1, std::nullopt, {200, 0, 800, 600}},
        {"a custom ratio ignores the swap", 3, true, 2, 1, std::nullopt, {0, 50, 1000, 550}},
        {"the selection's bounds hold the box", 2, false, 0, 0, Rect{100, 100, 300, 200}, {150, 100, 350, 300}},
        {"empty bounds fall back to the canvas", 0, false, 0, 0, Rect{5, 5, 0, 7}, {0, 0, 1000, 600}},
    };
}

class CropLayout : public ::testing::TestWithParam<LayoutCase> {};

// The angle and the untouched flag start at values a fresh layout must not keep, so the last two
// checks prove that fitting the box resets both.
TEST_P(CropLayout, LaysTheAutomaticBoxOut) {
    const LayoutCase& c = GetParam();
    CropState s;
    s.preset = c.preset;
    s.swap_ratio = c.swap;
    s.custom_ratio_w = c.custom_w;
    s.custom_ratio_h = c.custom_h;
    s.angle = 30.f;
    s.untouched = false;
    fit_crop_box(s, 1000, 600, c.bounds);
    ASSERT_TRUE(s.box);
    EXPECT_EQ(*s.box, c.expected) << s.box->x0 << " " << s.box->y0 << " " << s.box->x1 << " " << s.box->y1;
    EXPECT_EQ(s.angle, 0.f);
    EXPECT_TRUE(s.untouched);
}

INSTANTIATE_TEST_SUITE_P(Ratios, CropLayout, ::testing::ValuesIn(layout_cases()), test::NameFromWhat{});

// A hit is a pair of directions, x then y: -1 for left or top, 1 for right or bottom, 0 for a side
// that the handle doesn't move.
TEST(CropHandles, CornersBeforeEdgesBeforeSidesAndTheZoomScalesTheReach) {
    CropState s;
    s.box = CropBox{100, 100, 300, 200};
    using H = std::optional<std::pair<int, int>>;
    EXPECT_EQ(hit_test_crop_handles(s, {108, 108}, 1.f), H({-1, -1}));
    EXPECT_EQ(hit_test_crop_handles(s, {200, 95}, 1.f), H({0, -1}));
    EXPECT_EQ(hit_test_crop_handles(s, {305, 150}, 1.f), H({1, 0}));
    EXPECT_EQ(hit_test_crop_handles(s, {300, 200}, 1.f), H({1, 1}));
    // Along a side away from its middle only the narrower band counts.
    EXPECT_EQ(hit_test_crop_handles(s, {150, 205}, 1.f), H({0, 1}));
    // Eight pixels off is enough at a corner, as the first check shows, but not here on the bottom
    // side away from its middle.
    EXPECT_EQ(hit_test_crop_handles(s, {150, 208}, 1.f), H());
    EXPECT_EQ(hit_test_crop_handles(s, {200, 150}, 1.f), H());
    // Zoomed out to a half, the same screen reach covers twice the pixels.
    EXPECT_EQ(hit_test_crop_handles(s, {116, 116}, 0.5f), H({-1, -1}));
    // A box turned by 90° about its centre (200, 150): its top-left corner lies at (250, 50).
    s.angle = 90.f;
    // The corner's offset from the centre is -100, -50; a quarter turn makes it 50, -100. The hit
    // keeps the name the corner has in the upright box.
    EXPECT_EQ(hit_test_crop_handles(s, {250, 50}, 1.f), H({-1, -1}));
}

// The scale is the factor by which the box can grow or must shrink about its centre to just fit
// the canvas. At 10° the height is the tighter limit, about 0.785 against 0.918 for the width.
TEST(CropFitScale, ARotatedFullBoxMustShrinkAndAnUprightOneFitsExactly) {
    const CropBox full{0, 0, 1000, 600};
    EXPECT_FLOAT_EQ(crop_fit_scale(full, 0.f, 1000, 600), 1.f);
    const float s = crop_fit_scale(full, 10.f, 1000, 600);
    // The rotated corners touch the canvas: 600 / (600 cos 10° + 1000 sin 10°).
    EXPECT_NEAR(s, 600.0 / (600.0 * std::cos(0.17453292) + 1000.0 * std::sin(0.17453292)), 1e-4);
    // A box without size never reaches the canvas edge, so nothing limits the scale and the
    // largest float comes back.
    EXPECT_EQ(crop_fit_scale(CropBox{0, 0, 0, 0}, 0.f, 10, 10), std::numeric_limits<float>::max());
}

TEST(CropAngle, WrapsIntoTheHalfOpenTurnWithOneDecimal) {
    EXPECT_EQ(wrap_crop_angle(190.f), -170.f);
    EXPECT_EQ(wrap_crop_angle(180.f), 180.f);
    EXPECT_EQ(wrap_crop_angle(-180.f), 180.f);
    // Rounding to one decimal gives -180, which lies outside the range, so the result must be
    // wrapped after rounding as well.
    EXPECT_EQ(wrap_crop_angle(-179.96f), 180.f);
    EXPECT_FLOAT_EQ(wrap_crop_angle(12.46f), 12.5f);
    // A negative zero equals zero in a comparison, so only the sign bit can show that it was
    // cleared.
    EXPECT_FALSE(std::signbit(wrap_crop_angle(-0.01f)));
}

// Builds a drag already under way. The meaning of drag_a depends on the kind: the starting point
// for a new box, the handle's directions for a resize. The other points hold the box's corners as
// they were when the drag began.
CropState dragging(CropDragKind kind, CropBox box, ViewPoint a) {
    CropState s;
    s.box = box;
    s.drag_kind = kind;
    s.drag_a = a;
    s.drag_b = {box.x0, box.y0};
    s.drag_c = {box.x1, box.y1};
    s.drag_d = {box.x1, box.y1};
    return s;
}

// The steps reuse one state, yet each box is built from the start at 100, 100 and not from the box
// before. After the pointer, a step takes Shift, then Alt, then the canvas size.
TEST(CropDrag, ANewBoxFollowsTheRatioAndShiftSquaresTheFreeOne) {
    CropState s = dragging(CropDragKind::NewBox, {0, 0, 1000, 600}, {100, 100});
    step_crop_drag(s, {{300, 150}, false, false, 1000, 600});
    EXPECT_EQ(*s.box, (CropBox{100, 100, 300, 150}));
    EXPECT_FALSE(s.untouched);
    step_crop_drag(s, {{300, 150}, true, false, 1000, 600});
    EXPECT_EQ(*s.box, (CropBox{100, 100, 300, 300}));
    s.preset = 6;
    s.swap_ratio = true;  // 9 : 16
    step_crop_drag(s, {{190, 120}, false, false, 1000, 600});
    // The pointer is 90 across and 20 down from the start. The width asks for the larger box, so
    // it leads and the height becomes 90 · 16 / 9 = 160.
    EXPECT_NEAR(s.box->x1 - s.box->x0, 90.f, 1e-3);
    EXPECT_NEAR(s.box->y1 - s.box->y0, 160.f, 1e-3);
    // With Alt the box is centred on the start.
    s.preset = 0;
    step_crop_drag(s, {{130, 120}, false, true, 1000, 600});
    EXPECT_EQ(*s.box, (CropBox{70, 80, 130, 120}));
}

TEST(CropDrag, AResizeMovesTheDraggedSidesAndShiftKeepsTheProportions) {
    CropState s = dragging(CropDragKind::Resize, {100, 100, 300, 200}, {1, 1});
    step_crop_drag(s, {{350, 260}, false, false, 1000, 600});
    EXPECT_EQ(*s.box, (CropBox{100, 100, 350, 260}));
    step_crop_drag(s, {{400, 210}, true, false, 1000, 600});
    // The width grows to 1.5 times its start and the height to 1.1; the larger factor wins, giving
    // 300 × 150. The proportions are those of the box at the drag's start, not of the 250 × 160
    // left by the previous step.
    EXPECT_EQ(*s.box, (CropBox{100, 100, 400, 250}));
    CropState edge = dragging(CropDragKind::Resize, {100, 100, 300, 200}, {-1, 0});
    step_crop_drag(edge, {{50, 0}, false, true, 1000, 600});  // Alt mirrors about the centre
    // Only x responds to a side handle, so the pointer's y of 0 is ignored. The left side moves
    // out by 50 and the right side by as much.
    EXPECT_EQ(*edge.box, (CropBox{50, 100, 350, 200}));
}

TEST(CropDrag, RotatingAFullBoxShrinksItInsideUnlessContentAwareFills) {
    CropState s = dragging(CropDragKind::Rotate, {0, 0, 1000, 600}, {0.f, 0.f});
    // The pointer from straight right of the centre to 10° below it.
    const ViewPoint p{500.f + 400.f * std::cos(0.17453292f), 300.f + 400.f * std::sin(0.17453292f)};
    step_crop_drag(s, {p, false, false, 1000, 600});
    EXPECT_FLOAT_EQ(s.angle, 10.f);
    EXPECT_LT(s.box->x1 - s.box->x0, 1000.f);
    // A fit scale of 1 means the shrunken box still touches the canvas, so it was made no smaller
    // than needed.
    EXPECT_NEAR(crop_fit_scale(*s.box, s.angle, 1000, 600), 1.f, 1e-4);
    EXPECT_NEAR((s.box->x1 - s.box->x0) / (s.box->y1 - s.box->y0), 1000.f / 600.f, 1e-4);

    CropState aware = dragging(CropDragKind::Rotate, {0, 0, 1000, 600}, {0.f, 0.f});
    // With this choice the box may reach beyond the canvas: the angle changes and the corners stay
    // put.
    aware.fill_choice = 2;
    step_crop_drag(aware, {p, false, false, 1000, 600});
    EXPECT_EQ(*aware.box, (CropBox{0, 0, 1000, 600}));
    // Shift snaps to 15°.
    step_crop_drag(aware, {p, true, false, 1000, 600});
    // Ten degrees lies nearer to 15 than to 0.
    EXPECT_FLOAT_EQ(aware.angle, 15.f);
}

TEST(CropNormalise, UprightCornersRoundAndARotatedBoxKeepsItsCentre) {
    CropState s;
    s.box = CropBox{10.4f, 20.6f, 10.9f, 40.2f};
    normalise_crop_box(s);
    // Each coordinate is rounded by itself, so a width of 0.5 becomes 1.
    EXPECT_EQ(*s.box, (CropBox{10, 21, 11, 40}));
    s.box = CropBox{0.f, 0.f, 99.7f, 50.5f};
    s.angle = 5.f;
    normalise_crop_box(s);
    // The sides of a rotated box are cut down to whole pixels: 99.7 gives 99, where rounding would
    // give 100.
    EXPECT_NEAR(s.box->x1 - s.box->x0, 99.f, 1e-4);
    EXPECT_NEAR(s.box->y1 - s.box->y0, 50.f, 1e-4);
    // The sum of both x values is twice the centre, so the lost 0.7 is shared between the two
    // sides.
    EXPECT_NEAR(s.box->x0 + s.box->x1, 99.7f, 1e-4);
}

}  // namespace
}  // namespace orvane
