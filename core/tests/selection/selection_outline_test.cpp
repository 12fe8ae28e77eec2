// The selection's edge segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "selection/mask_shapes.h"
#include "selection/selection_outline.h"

namespace orvane {
namespace {

using Segs = std::vector<EdgeSegment>;
const Rect kView{0, 0, 100, 100};

TEST(SelectionEdgeSegments, EmptyAndOutOfView) {
    EXPECT_TRUE(selection_edge_segments(MaskTiles{}, kView).empty());
    // Selected pixels wholly outside the view give no segments.
    EXPECT_TRUE(selection_edge_segments(mask_from_rect(Rect{600, 600, 5, 5}), kView).empty());
}

TEST(SelectionEdgeSegments, OnePixelAndTheHalfThreshold) {
    MaskTiles m;
    m.write_value(5, 7, 0.5f);
    // Coordinates are pixel corners, so pixel (5, 7) spans 5 to 6 and 7 to 8. The comparison fixes
    // the order too: horizontal segments first, then vertical.
    EXPECT_EQ(selection_edge_segments(m, kView), (Segs{{5, 7, 6, 7}, {5, 8, 6, 8}, {5, 7, 5, 8}, {6, 7, 6, 8}}));
    m.write_value(5, 7, 0.4999f);
    EXPECT_TRUE(selection_edge_segments(m, kView).empty());
}

TEST(SelectionEdgeSegments, WholeTileAndClippingToTheView) {
    // Each side comes back as one segment of 256, not one per pixel.
    EXPECT_EQ(selection_edge_segments(mask_from_rect(Rect{0, 0, 256, 256}), Rect{0, 0, 300, 300}),
              (Segs{{0, 0, 256, 0}, {0, 256, 256, 256}, {0, 0, 0, 256}, {256, 0, 256, 256}}));
    // Larger than the view: only the true edge inside the grown view, nothing along its border.
    const Segs clipped = selection_edge_segments(mask_from_rect(Rect{10, 0, 200, 256}), Rect{0, 20, 50, 50});
    // The view covers rows 20 to 69 and is grown by one pixel, hence 19 to 71; the right side at x
    // = 210 is out of reach.
    EXPECT_EQ(clipped, (Segs{{10, 19, 10, 71}}));
}

TEST(SelectionEdgeSegments, TouchingRectangles) {
    MaskTiles side = mask_from_rect(Rect{0, 0, 2, 3});
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 2; x < 4; ++x) side.write_value(x, y, 1.f);
    // The shared seam at x = 2 has selected pixels on both sides, so it is no edge.
    for (const EdgeSegment& s : selection_edge_segments(side, kView)) EXPECT_FALSE(s.x0 == 2 && s.x1 == 2);
    MaskTiles corner = mask_from_rect(Rect{0, 0, 2, 2});
    for (int32_t y = 2; y < 4; ++y)
        for (int32_t x = 2; x < 4; ++x) corner.write_value(x, y, 1.f);
    const Segs segs = selection_edge_segments(corner, kView);
    // The squares meet only at (2, 2), yet their collinear sides join: 0 to 2 and 2 to 4 become
    // one segment.
    EXPECT_NE(std::find(segs.begin(), segs.end(), EdgeSegment{2, 0, 2, 4}), segs.end());
    EXPECT_NE(std::find(segs.begin(), segs.end(), EdgeSegment{0, 2, 4, 2}), segs.end());
}

}  // namespace
}  // namespace orvane
