// Flattening, outline tracing and simplification.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "selection/path_geometry.h"

namespace orvane {
namespace {

using Pts = std::vector<Point2f>;

// Handles on the point itself make the neighbouring segments straight, so flattening adds no
// points between them.
Anchor corner(float x, float y) { return Anchor{{x, y}, {x, y}, {x, y}}; }

TEST(FlattenSubpath, StraightOpenAndClosed) {
    SubPath open{{corner(0, 0), corner(10, 5)}, false};
    EXPECT_EQ(flatten_subpath(open), (Pts{{0, 0}, {10, 5}}));
    // Closing repeats the first point at the end, so code that walks the result needs no special
    // case for the last edge.
    open.closed = true;
    EXPECT_EQ(flatten_subpath(open), (Pts{{0, 0}, {10, 5}, {0, 0}}));
    EXPECT_TRUE(flatten_subpath(SubPath{}).empty());
    EXPECT_EQ(flatten_subpath(SubPath{{corner(3, 3)}, false}), (Pts{{3, 3}}));
}

TEST(FlattenSubpath, CurvePointCountFollowsLengthWithinFourAndTwoHundred) {
    // Chord 400, handles 300 each: 1000 px → the cap; a 2 px curve → the floor.
    SubPath big{{Anchor{{0, 0}, {0, 0}, {0, 300}}, Anchor{{400, 0}, {400, 300}, {400, 0}}}, false};
    const Pts b = flatten_subpath(big);
    // The count is segments plus the starting point: 200 segments at the cap give 201 points, and
    // 4 at the floor give 5.
    EXPECT_EQ(b.size(), 201u);
    EXPECT_EQ(b.back(), (Point2f{400, 0}));
    SubPath small{{Anchor{{0, 0}, {0, 0}, {0, 0.5f}}, Anchor{{1, 0}, {1, 0.5f}, {1, 0}}}, false};
    EXPECT_EQ(flatten_subpath(small).size(), 5u);
}

// Pixels not listed stay 0, so the list is the entire shape.
MaskTiles pixels(std::initializer_list<std::pair<int32_t, int32_t>> on, float v = 1.f) {
    MaskTiles m;
    for (auto [x, y] : on) m.write_value(x, y, v);
    return m;
}

TEST(TraceMaskOutlines, TheCasesOfPixelEdges) {
    const Rect doc{0, 0, 100, 100};
    // Points are pixel corners, not centres. The loop starts at the top left, and its first point
    // is not repeated at the end, unlike a flattened closed subpath.
    EXPECT_EQ(trace_mask_outlines(pixels({{4, 7}}), doc), (std::vector<Pts>{{{4, 7}, {5, 7}, {5, 8}, {4, 8}}}));
    EXPECT_EQ(trace_mask_outlines(pixels({{4, 7}}, 0.5f), doc).size(), 1u);  // 0.5 is inside
    EXPECT_TRUE(trace_mask_outlines(pixels({{4, 7}}, 0.49f), doc).empty());
    EXPECT_TRUE(trace_mask_outlines(MaskTiles{}, doc).empty());
    const std::vector<Pts> ring = trace_mask_outlines(
        pixels({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}), doc);
    ASSERT_EQ(ring.size(), 2u);
    EXPECT_EQ(ring[0].front(), (Point2f{0, 0}));
    EXPECT_EQ(ring[0][1], (Point2f{1, 0}));  // clockwise on screen
    EXPECT_EQ(ring[1], (Pts{{1, 1}, {1, 2}, {2, 2}, {2, 1}}));  // the hole, counter-clockwise
    // The two pixels touch at the corner (1, 1) alone. They form one loop that passes through that
    // point twice, not two separate loops.
    EXPECT_EQ(trace_mask_outlines(pixels({{0, 0}, {1, 1}}), doc),
              (std::vector<Pts>{{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}}));
}

TEST(SimplifyPolyline, StraightRunKeepsItsEndsAndShortLinesStay) {
    Pts run;
    for (int i = 0; i <= 12; ++i) run.push_back(Point2f{float(i), 3.f});
    EXPECT_EQ(simplify_polyline(run, 2.f), (Pts{{0, 3}, {12, 3}}));
    const Pts three{{0, 0}, {1, 0}, {2, 0}};
    // Three points come back unchanged although the middle one is on the line, so very short input
    // skips simplification.
    EXPECT_EQ(simplify_polyline(three, 2.f), three);
    // The point (5, 0.5) is 0.5 away from the line between its neighbours, less than the tolerance
    // of 1, and is dropped.
    const Pts bend{{0, 0}, {5, 0.5f}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(simplify_polyline(bend, 1.f), (Pts{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
}

TEST(CmpDistanceFromFirst, OrdersByDistanceWithNanLast) {
    // Points 1 and 2 are both 5 away from the first, hence equivalent; point 3 is about 1.41 away.
    // NaN compares greater, which keeps the ordering usable for picking or sorting.
    const Pts line{{0, 0}, {3, 4}, {5, 0}, {1, 1}, {NAN, 0}};
    EXPECT_EQ(cmp_distance_from_first(line, 1, 2), std::weak_ordering::equivalent);
    EXPECT_EQ(cmp_distance_from_first(line, 3, 1), std::weak_ordering::less);
    EXPECT_EQ(cmp_distance_from_first(line, 4, 1), std::weak_ordering::greater);
}

}  // namespace
}  // namespace orvane
