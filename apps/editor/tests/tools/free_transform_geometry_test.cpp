// The free transform's box under the pointer: what each handle drag makes of the box in
// every mode, and what a point hits.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "case_name.h"
#include "tools/free_transform_session.h"

namespace orvane {
namespace {

using K = TransformHandleKind;
using M = TransformMode;

// 100 × 50 at the origin.
const TransformQuad kBox = quad_over(Rect{0, 0, 100, 50});

// One drag of one handle of kBox and the corners it must give. Corners count from (0, 0) by way of
// (100, 0) and (100, 50) to (0, 50), and edge i joins corner i to corner i + 1, so edge 1 is the
// right side.
struct DragCase {
    std::string what;
    M mode;
    TransformHandle handle;
    // The pointer's whole travel since the press, not its position: corner 2 lies at (100, 50),
    // and a drag of (100, 50) brings it to (200, 100).
    float dx, dy;
    ModifierFlags mods;
    TransformQuad expected;
};

// Some rows by their numbers. With Alt, corner 2 goes from (50, 25) off the centre to (100, 50), a
// factor of 2 about (50, 25). The flip puts corner 2 at (-100, -50), a factor of -1 on both axes,
// and the corners keep their indices. The bottom edge with Shift doubles the height from the top
// edge and the width about x = 50. In perspective the larger motion picks the axis: (10, 3) drops
// the 3, moves corner 0 to x = 10 and its partner to x = 90.
std::vector<DragCase> drag_cases() {
    return {
        {"free corner scales uniformly about the opposite corner", M::Free, {K::Corner, 2}, 100, 50, 0,
         {{{0, 0}, {200, 0}, {200, 100}, {0, 100}}}},
        {"free corner with alt scales about the centre", M::Free, {K::Corner, 2}, 50, 25, kModAlt,
         {{{-50, -25}, {150, -25}, {150, 75}, {-50, 75}}}},
        {"free corner with shift scales each axis on its own", M::Free, {K::Corner, 2}, 100, 0, kModShift,
         {{{0, 0}, {200, 0}, {200, 50}, {0, 50}}}},
        {"free corner dragged through its anchor flips the box", M::Free, {K::Corner, 2}, -200, -100, 0,
         {{{0, 0}, {-100, 0}, {-100, -50}, {0, -50}}}},
        {"free corner with ctrl moves that corner alone", M::Free, {K::Corner, 1}, 10, 5, kModCtrl,
         {{{0, 0}, {110, 5}, {100, 50}, {0, 50}}}},
        {"free right edge stretches the width only", M::Free, {K::Edge, 1}, 50, 7, 0,
         {{{0, 0}, {150, 0}, {150, 50}, {0, 50}}}},
        {"free bottom edge with shift scales both axes", M::Free, {K::Edge, 2}, 0, 50, kModShift,
         {{{-50, 0}, {150, 0}, {150, 100}, {-50, 100}}}},
        {"inside moves the box", M::Free, {K::Inside, 0}, 5, 6, 0, {{{5, 6}, {105, 6}, {105, 56}, {5, 56}}}},
        {"skew corner moves along the larger motion only", M::Skew, {K::Corner, 1}, 20, 5, 0,
         {{{0, 0}, {120, 0}, {100, 50}, {0, 50}}}},
        {"skew corner moves vertically for a vertical motion", M::Skew, {K::Corner, 1}, 5, 20, 0,
         {{{0, 0}, {100, 20}, {100, 50}, {0, 50}}}},
        {"skew edge slides along itself", M::Skew, {K::Edge, 0}, 30, 40, 0, {{{30, 0}, {130, 0}, {100, 50}, {0, 50}}}},
        {"distort corner follows the pointer", M::Distort, {K::Corner, 3}, 7, 9, 0,
         {{{0, 0}, {100, 0}, {100, 50}, {7, 59}}}},
        {"distort edge moves both ends", M::Distort, {K::Edge, 0}, 5, 5, 0, {{{5, 5}, {105, 5}, {100, 50}, {0, 50}}}},
        {"perspective corner mirrors its horizontal partner", M::Perspective, {K::Corner, 0}, 10, 3, 0,
         {{{10, 0}, {90, 0}, {100, 50}, {0, 50}}}},
        {"perspective corner mirrors its vertical partner", M::Perspective, {K::Corner, 0}, 3, 10, 0,
         {{{0, 10}, {100, 0}, {100, 50}, {0, 40}}}},
        {"outside the free mode nothing rotates", M::Distort, {K::Rotate, 0}, 30, 30, 0, kBox},
    };
}

class TransformDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(TransformDrag, MakesTheBoxOfItsMode) {
    const DragCase& c = GetParam();
    // Each row starts from the untouched kBox, so no result feeds into another and the order of
    // the rows is free.
    const TransformQuad q = drag_transform_handle(c.mode, kBox, c.handle, c.dx, c.dy, c.mods);
    // Corners are compared index by index, so a result with the right outline but its corners in
    // another order fails. The tolerance leaves room for float rounding.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(q[i].x, c.expected[i].x, 1e-3) << "corner " << i;
        EXPECT_NEAR(q[i].y, c.expected[i].y, 1e-3) << "corner " << i;
    }
}

// The last argument makes the test names, which GoogleTest requires to be unique within the suite,
// so a new row needs a `what` of its own.
INSTANTIATE_TEST_SUITE_P(Modes, TransformDrag, ::testing::ValuesIn(drag_cases()), test::NameFromWhat{});

// The direction of corner i from the mean of the four corners, in degrees. Corner 1 of a 100 × 100
// square lies at (50, -50) from the centre, which gives -45. The result jumps from 180 to -180, so
// compare only angles well away from there.
double corner_angle_degrees(const TransformQuad& q, size_t i) {
    const double cx = (q[0].x + q[1].x + q[2].x + q[3].x) / 4.0, cy = (q[0].y + q[1].y + q[2].y + q[3].y) / 4.0;
    return std::atan2(q[i].y - cy, q[i].x - cx) * 180.0 / std::numbers::pi;
}

TEST(TransformRotate, FollowsThePointerAndSnapsToFifteenDegreesWithShift) {
    const TransformQuad square = quad_over(Rect{0, 0, 100, 100});
    // Corner 1 sits at −45° about the centre; the pointer is dragged to −35°.
    const double to = -35.0 * std::numbers::pi / 180.0, r = 50.0 * std::sqrt(2.0);
    // The drag is the target point less the corner's start, both taken from the centre: (57.92,
    // -40.56) less (50, -50) gives about (7.92, 9.44). The pointer thus ends on the circle through
    // the corners, at -35°.
    const float dx = float(r * std::cos(to) - 50.0), dy = float(r * std::sin(to) + 50.0);
    const TransformQuad free = drag_transform_handle(M::Free, square, {K::Rotate, 1}, dx, dy, 0);
    EXPECT_NEAR(corner_angle_degrees(free, 1), -35.0, 1e-3);
    // The same drag is a turn of 10°, nearer to 15° than to none, so the corner ends at -45 + 15 =
    // -30°.
    const TransformQuad snapped = drag_transform_handle(M::Free, square, {K::Rotate, 1}, dx, dy, kModShift);
    EXPECT_NEAR(corner_angle_degrees(snapped, 1), -30.0, 1e-3);
    // A rotation keeps the box's size.
    EXPECT_NEAR(std::hypot(snapped[1].x - snapped[0].x, snapped[1].y - snapped[0].y), 100.0, 1e-3);
}

TEST(TransformShiftCorner, AnAxisWithoutExtentStaysUnscaled) {
    // A box flat along v: the corner has no extent on that axis, so only u scales.
    const TransformQuad flat{{{0, 0}, {100, 0}, {100, 0}, {0, 0}}};
    // The anchor is corner 0. Along u the corner goes from 100 to 200, a factor of 2; along v a
    // factor would be 30 / 0, so the 30 points of vertical motion must be ignored.
    const TransformQuad q = drag_transform_handle(M::Free, flat, {K::Corner, 2}, 100, 30, kModShift);
    EXPECT_NEAR(q[2].x, 200.f, 1e-3);
    // An infinite or NaN coordinate fails this comparison too, so the check also catches a
    // division by the zero extent.
    EXPECT_NEAR(q[2].y, 0.f, 1e-3);
}

// A point in the box's own coordinates and the handle it must find. An expected handle of `{}`
// stands for no hit.
struct HitCase {
    std::string what;
    M mode;
    ViewPoint p;
    TransformHandle expected;
};

class TransformHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(TransformHit, FindsTheHandleUnderThePoint) {
    const HitCase& c = GetParam();
    const TransformHandle h = hit_test_transform_handles(kBox, c.mode, c.p, 8.f);
    EXPECT_EQ(int(h.kind), int(c.expected.kind));
    // The index is compared only for the kinds that have several handles; for the inside of the
    // box and for a miss only the kind counts.
    if (h.kind == K::Corner || h.kind == K::Edge || h.kind == K::Rotate) {
        EXPECT_EQ(h.index, c.expected.index);
    }
}

// Several points satisfy more than one handle, which fixes the order of precedence: (2, 1) is
// inside the box and beside its top edge, yet the corner wins, and (50, 1) is inside, yet the edge
// wins. Outside, (-10, -10) is about 14 from corner 0, past the reach of 8 but still in the rotate
// zone, while (-30, -30), about 42 away, hits nothing.
INSTANTIATE_TEST_SUITE_P(Points, TransformHit,
                         ::testing::Values(HitCase{"corner", M::Free, {2, 1}, {K::Corner, 0}},
                                           HitCase{"edge midpoint", M::Free, {50, 1}, {K::Edge, 0}},
                                           HitCase{"along an edge", M::Skew, {99, 30}, {K::Edge, 1}},
                                           HitCase{"inside", M::Free, {30, 20}, {K::Inside, 0}},
                                           HitCase{"rotate zone of the free mode", M::Free, {-10, -10}, {K::Rotate, 0}},
                                           HitCase{"no rotate zone in distort", M::Distort, {-10, -10}, {}},
                                           HitCase{"beyond the rotate zone", M::Free, {-30, -30}, {}}),
                         test::NameFromWhat{});

// Scale and rotate share the free mode, which does both, and two ids lead to perspective, so the
// mode alone doesn't tell which command was chosen.
TEST(TransformCommands, TheMenuIdsGiveTheirModes) {
    EXPECT_EQ(transform_mode_for_command("edit.free_transform"), M::Free);
    EXPECT_EQ(transform_mode_for_command("edit.transform.scale"), M::Free);
    EXPECT_EQ(transform_mode_for_command("edit.transform.rotate"), M::Free);
    EXPECT_EQ(transform_mode_for_command("edit.transform.skew"), M::Skew);
    EXPECT_EQ(transform_mode_for_command("edit.transform.distort"), M::Distort);
    EXPECT_EQ(transform_mode_for_command("edit.transform.perspective"), M::Perspective);
    EXPECT_EQ(transform_mode_for_command("edit.perspective_warp"), M::Perspective);
    // The shared prefix isn't enough to get a mode: an id without one gives an empty optional,
    // which callers must check before use.
    EXPECT_EQ(transform_mode_for_command("edit.transform.warp"), std::nullopt);
}

}  // namespace
}  // namespace orvane
