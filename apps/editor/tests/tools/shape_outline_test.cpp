// The outlines the shape tools drag: the box with Shift and Alt, polygons, stars and
// triangles filling it, lines with their arrowheads, custom shapes stretched to the box.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/shape_outline.h"

namespace orvane {
namespace {

// Calls shape_outline_for_drag with a tool name, options, the drag's two ends and the Shift and
// Alt flags, then checks the name, the anchors and the box of the path it returns. The box helper
// gives x, y, width and height from anchor points alone, so a curve bulging past its anchors is
// not measured, and a path without anchors gives negative sizes. A drag or tool that yields no
// shape comes back empty, which is why each result is asserted before it is read.
std::array<float, 4> bounds_of(const VecPath& path) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const SubPath& sub : path.subpaths)
        for (const Anchor& a : sub.anchors) {
            x0 = std::min(x0, a.p.x);
            y0 = std::min(y0, a.p.y);
            x1 = std::max(x1, a.p.x);
            y1 = std::max(y1, a.p.y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(ShapeOutline, TheDragBoxTakesShiftAndAlt) {
    const ShapeToolOptions o;
    // With Alt the start is the centre: the drag of 10 by 6 counts to both sides, so the box runs
    // from 40 to 60 and from 44 to 56.
    const auto centred = shape_outline_for_drag("polygon", o, {50.f, 50.f}, {60.f, 56.f}, false, true);
    ASSERT_TRUE(centred);
    EXPECT_EQ(centred->name, "Polygon");
    EXPECT_EQ(centred->subpaths[0].anchors.size(), 5u);
    EXPECT_EQ(bounds_of(*centred), (std::array<float, 4>{40.f, 44.f, 20.f, 12.f}));
    // Shift: a square; a purely horizontal drag extends downward.
    const auto square = shape_outline_for_drag("triangle", o, {10.f, 10.f}, {30.f, 10.f}, true, false);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->name, "Triangle");
    // The longer side, 20, is taken for both, though the drag has no height of its own.
    EXPECT_EQ(bounds_of(*square), (std::array<float, 4>{10.f, 10.f, 20.f, 20.f}));
    // 0.4 wide is too thin for an outline, however tall the drag is.
    EXPECT_FALSE(shape_outline_for_drag("polygon", o, {10.f, 10.f}, {10.4f, 30.f}, false, false));
}

TEST(ShapeOutline, AStarHasTwiceTheCornersAndAnUnknownToolNoOutline) {
    ShapeToolOptions o;
    o.star = true;
    o.sides = 6;
    const auto star = shape_outline_for_drag("polygon", o, {0.f, 0.f}, {100.f, 80.f}, false, false);
    ASSERT_TRUE(star);
    EXPECT_EQ(star->name, "Star");
    EXPECT_EQ(star->subpaths[0].anchors.size(), 12u);
    EXPECT_TRUE(star->subpaths[0].closed);
    // The drag is large enough; it is the tool name that gives no outline here.
    EXPECT_FALSE(shape_outline_for_drag("rectangle", o, {0.f, 0.f}, {100.f, 80.f}, false, false));
}

TEST(ShapeOutline, ALineIsAShaftWithItsArrowheadsAfter) {
    ShapeToolOptions o;
    o.line_weight = 4.f;
    o.arrowhead_end = true;
    o.arrowhead_start = true;
    const auto line = shape_outline_for_drag("line", o, {0.f, 0.f}, {100.f, 0.f}, false, true);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->name, "Line");
    ASSERT_EQ(line->subpaths.size(), 3u);
    // Half the weight of 4 lies on each side of the axis, hence y = 2. Alt is on here, yet the
    // shaft still begins at x = 0.
    EXPECT_EQ(line->subpaths[0].anchors[0].p, (Point2f{0.f, 2.f}));
    // The head at the end comes before the one at the start; its tip is the drag's end, and its
    // next corner lies 20 back and 10 aside.
    EXPECT_EQ(line->subpaths[1].anchors[0].p, (Point2f{100.f, 0.f}));
    EXPECT_EQ(line->subpaths[1].anchors[1].p, (Point2f{80.f, 10.f}));
    EXPECT_FALSE(shape_outline_for_drag("line", o, {0.f, 0.f}, {0.5f, 0.f}, false, false));
    // Shift: 30° becomes 45°.
    const auto snapped = shape_outline_for_drag("line", ShapeToolOptions{}, {0.f, 0.f}, {100.f, 58.f}, true, false);
    ASSERT_TRUE(snapped);
    const auto b = bounds_of(*snapped);
    // A shaft at 45° has a box as wide as it is high, whatever its weight; the tolerance takes up
    // float rounding.
    EXPECT_NEAR(b[2], b[3], 1e-3f);
}

TEST(ShapeOutline, ACustomShapeIsStretchedToTheBox) {
    const auto shape = shape_outline_for_drag("custom_shape", ShapeToolOptions{}, {10.f, 20.f}, {110.f, 70.f}, false, false);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->name, "Shape");
    const auto b = bounds_of(*shape);
    // Only containment is checked, with a little room for rounding; the shape need not touch the
    // box's sides.
    EXPECT_GE(b[0], 10.f - 1e-3f);
    EXPECT_LE(b[0] + b[2], 110.f + 1e-3f);
    EXPECT_GE(b[1], 20.f - 1e-3f);
    EXPECT_LE(b[1] + b[3], 70.f + 1e-3f);
}

}  // namespace
}  // namespace orvane
