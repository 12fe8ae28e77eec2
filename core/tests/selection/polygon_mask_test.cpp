// Scan conversion of rings and the stroke band of a path.
#include <gtest/gtest.h>

#include <vector>

#include "selection/mask_reads.h"
#include "selection/polygon_mask.h"

namespace orvane {
namespace {

const Rect kDoc{0, 0, 100, 100};

TEST(RasterizePolygon, UnitSquareAndHalfPixelShift) {
    const std::vector<Point2f> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const MaskTiles m = polygon_selection_mask(square, kDoc);
    // The square fills pixel (0, 0) exactly, and its right and bottom edges must not leave
    // coverage in the neighbours.
    ASSERT_EQ(m.tile_count(), 1u);
    EXPECT_EQ(mask_value_at(m, 0, 0), 1.f);
    EXPECT_EQ(mask_value_at(m, 1, 0) + mask_value_at(m, 0, 1) + mask_value_at(m, 1, 1), 0.f);
    // Moved by half a pixel, the square covers a 0.5 by 0.5 corner of four pixels, so each gets
    // 0.25 and the total area is still 1.
    const std::vector<Point2f> shifted{{0.5f, 0.5f}, {1.5f, 0.5f}, {1.5f, 1.5f}, {0.5f, 1.5f}};
    const MaskTiles s = polygon_selection_mask(shifted, kDoc);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) EXPECT_EQ(mask_value_at(s, x, y), 0.25f);
}

TEST(RasterizePolygon, TooFewPointsGiveNothing) {
    EXPECT_TRUE(polygon_selection_mask(std::vector<Point2f>{{0, 0}, {5, 5}}, kDoc).empty());
    // Rings with fewer than three points are skipped one by one, including a ring with none, so
    // callers need not filter them.
    EXPECT_TRUE(polygon_rings_mask(std::vector<Ring>{{{0, 0}, {5, 5}}, {}}, kDoc).empty());
    EXPECT_TRUE(rasterize_polygon_mask({}, kDoc).empty());
}

// Clockwise is meant as seen on screen, with y pointing down: right along the top edge, then down.
// The other order walks the same corners backwards and flips the sign of the winding.
Ring box(float x0, float y0, float x1, float y1, bool clockwise) {
    if (clockwise) return Ring{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return Ring{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

TEST(RasterizePolygon, NonZeroWinding) {
    // At (10, 10) two rings of the same direction add up to 2, which is still non-zero and must be
    // clamped to a coverage of 1.
    const std::vector<Ring> same{box(0, 0, 20, 20, true), box(5, 5, 15, 15, true)};
    EXPECT_EQ(mask_value_at(polygon_rings_mask(same, kDoc), 10, 10), 1.f);
    // With the inner ring reversed the sum at (10, 10) is 1 - 1 = 0, while (2, 10) is inside the
    // outer ring alone.
    const std::vector<Ring> hole{box(0, 0, 20, 20, true), box(5, 5, 15, 15, false)};
    const MaskTiles h = polygon_rings_mask(hole, kDoc);
    EXPECT_EQ(mask_value_at(h, 10, 10), 0.f);
    EXPECT_EQ(mask_value_at(h, 2, 10), 1.f);
    // A figure-eight: the two lobes run opposite ways and both count.
    const Ring eight{{0, 0}, {10, 10}, {20, 0}, {20, 20}, {10, 10}, {0, 20}};
    const MaskTiles e = polygon_selection_mask(eight, kDoc);
    EXPECT_EQ(mask_value_at(e, 2, 10), 1.f);
    EXPECT_EQ(mask_value_at(e, 17, 10), 1.f);
    // This pixel is in the notch above the point where the lobes meet, so it belongs to neither.
    EXPECT_EQ(mask_value_at(e, 10, 2), 0.f);
}

TEST(RasterizePolygon, FarOutlinesAreClippedToTheDocument) {
    // A ring reaching two billion pixels away is rasterised only near the document.
    const Ring huge{{-2.0e9f, -2.0e9f}, {2.0e9f, -2.0e9f}, {2.0e9f, 2.0e9f}, {-2.0e9f, 2.0e9f}};
    const MaskTiles m = polygon_selection_mask(huge, kDoc);
    EXPECT_EQ(mask_value_at(m, 50, 50), 1.f);
    EXPECT_EQ(mask_value_at(m, 0, 0), 1.f);
    EXPECT_EQ(m.tile_count(), 4u);  // tiles (−1 … 0)² around the margin
    const Ring far{{1.0e9f, 1.0e9f}, {1.0e9f + 50, 1.0e9f}, {1.0e9f, 1.0e9f + 50}};
    // A ring wholly outside the document yields no tiles at all, not tiles full of zeros.
    EXPECT_TRUE(polygon_selection_mask(far, kDoc).empty());
}

TEST(StrokePathMask, WidthOneLineHasHalfCoveredEnds) {
    // A width of 0 must give the same result as 1, so a stroke never vanishes because of its
    // width.
    for (float width : {1.f, 0.f}) {
        VecPath path;
        path.subpaths.push_back(SubPath{{Anchor{{0, 5.5f}, {0, 5.5f}, {0, 5.5f}}, Anchor{{10, 5.5f}, {10, 5.5f}, {10, 5.5f}}}, false});
        const MaskTiles m = stroke_path_mask(path, width, kDoc);
        for (int32_t x = 0; x < 10; ++x) {
            EXPECT_EQ(mask_value_at(m, x, 5), 1.f) << x;
            EXPECT_EQ(mask_value_at(m, x, 4), 0.f);
            EXPECT_EQ(mask_value_at(m, x, 6), 0.f);
        }
        // The line at y = 5.5 fills row 5 exactly, and its ends reach half a pixel past the
        // points, to -0.5 and 10.5. Pixel -1 lies outside the document yet keeps its value, so the
        // mask is not cut exactly at the document's edge.
        EXPECT_EQ(mask_value_at(m, -1, 5), 0.5f);
        EXPECT_EQ(mask_value_at(m, 10, 5), 0.5f);
    }
    VecPath dot;
    // One anchor has no segment to stroke, so even a width of 4 leaves nothing.
    dot.subpaths.push_back(SubPath{{Anchor{{3, 3}, {3, 3}, {3, 3}}}, false});
    EXPECT_TRUE(stroke_path_mask(dot, 4.f, kDoc).empty());
}

}  // namespace
}  // namespace orvane
