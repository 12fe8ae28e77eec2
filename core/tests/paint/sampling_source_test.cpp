// Sampling sources (the layers a retouching stroke reads) and edge snapping.
#include <gtest/gtest.h>

#include "composite/compositor.h"
#include "paint/edge_snap.h"
#include "paint/sampling_source.h"
#include "paint/paint_fixtures.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// Fills the half-open rectangle r and returns the layer without inserting it, so a caller can note
// its id first and then choose its place.
Layer filled_layer(Document& doc, const char* name, Rgba colour, Rect r) {
    Layer layer = doc.new_raster_layer(name);
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) layer.tiles()->write_pixel(x, y, colour);
    return layer;
}

// Root: bottom, group {inner, current, above-in-group}, top.
struct Stack {
    Document doc;
    LayerId current, top, group;
};

// Builds the stack from the bottom up, index 0 being the lowest. Each id that is needed later is
// saved before its layer is moved into the document. The small sibling lies over part of the
// current layer, which lies over part of the bottom, so one pixel read tells which layer was on
// top.
Stack grouped_stack() {
    Stack s;
    s.doc.width = 300, s.doc.height = 280, s.doc.bit_depth = 32;
    EXPECT_TRUE(s.doc.insert_layer({std::nullopt, 0}, filled_layer(s.doc, "bottom", {1, 0, 0, 1}, {0, 0, 300, 280})).ok());
    Layer group = s.doc.new_group_layer("group");
    s.group = group.id;
    EXPECT_TRUE(s.doc.insert_layer({std::nullopt, 1}, std::move(group)).ok());
    Layer current = filled_layer(s.doc, "current", {0, 1, 0, 1}, {10, 10, 40, 40});
    s.current = current.id;
    EXPECT_TRUE(s.doc.insert_layer({s.group, 0}, std::move(current)).ok());
    EXPECT_TRUE(s.doc.insert_layer({s.group, 1}, filled_layer(s.doc, "sibling", {0, 0, 1, 1}, {20, 20, 5, 5})).ok());
    Layer top = filled_layer(s.doc, "top", {1, 1, 1, 1}, {0, 0, 300, 280});
    s.top = top.id;
    EXPECT_TRUE(s.doc.insert_layer({std::nullopt, 2}, std::move(top)).ok());
    return s;
}

TEST(SamplingSource, BelowKeepsTheGroupsUpperSiblingsAndHidesWhatLiesAboveIt) {
    Stack s = grouped_stack();
    const TileMap all = sample_source_tiles(s.doc, s.current, false, false);
    // Without the "below" flag the opaque white top layer covers everything.
    EXPECT_EQ(all.read_pixel(30, 30), (Rgba{1, 1, 1, 1}));
    const TileMap below = sample_source_tiles(s.doc, s.current, true, false);
    EXPECT_EQ(below.read_pixel(22, 22), (Rgba{0, 0, 1, 1}));  // the sibling above stays
    // (30, 30) is inside the current layer but outside the 5 × 5 sibling, and (100, 100) is
    // outside both, so the reads show green and then the red bottom.
    EXPECT_EQ(below.read_pixel(30, 30), (Rgba{0, 1, 0, 1}));
    EXPECT_EQ(below.read_pixel(100, 100), (Rgba{1, 0, 0, 1}));
    // The top layer is left out of the flatten, but its own visibility must be unchanged once the
    // call returns.
    EXPECT_TRUE(s.doc.find_layer(s.top)->props.visible);  // restored
    // With the top layer current nothing is hidden.
    EXPECT_TRUE(testing::same_pixels(sample_source_tiles(s.doc, s.top, true, false), all));
}

TEST(SamplingSource, BandedTilesEqualOneDenseFlatten) {
    Stack s = grouped_stack();
    // Half opacity makes the second comparison below blend colours instead of just showing white.
    // In the first one the top layer is left out.
    s.doc.find_layer_mut(s.top)->props.opacity = 0.5f;
    const Rect canvas{0, 0, 300, 280};
    const TileMap banded = sample_source_tiles(s.doc, s.current, true, false);
    // The reference flattens the whole canvas into one buffer, so any seam or offset between the
    // bands would appear as a difference.
    const TileMap dense = dense_buffer_to_tiles(composite_sample_source(s.doc, s.current, true, false, canvas));
    EXPECT_TRUE(testing::same_pixels(banded, dense));
    const TileMap dense_all = dense_buffer_to_tiles(composite_visible_layers(s.doc, canvas));
    EXPECT_TRUE(testing::same_pixels(sample_source_tiles(s.doc, s.current, false, false), dense_all));
}

TEST(SamplingSource, HiddenAdjustmentLayersStayHidden) {
    Stack s = grouped_stack();
    Layer adj = s.doc.new_raster_layer("invert");
    adj.adjustment = Adjustment{};
    // One adjustment layer is hidden and one shown. Restoring must give each its earlier flag;
    // switching all of them on afterwards would reveal this one.
    adj.props.visible = false;
    const LayerId adj_id = adj.id;
    ASSERT_TRUE(s.doc.insert_layer({std::nullopt, 3}, std::move(adj)).ok());
    Layer shown = s.doc.new_raster_layer("shown");
    shown.adjustment = Adjustment{};
    const LayerId shown_id = shown.id;
    // Inserted at index 0 of the group, it pushes the current layer up, which is harmless here
    // because the sampling finds that layer by id.
    ASSERT_TRUE(s.doc.insert_layer({s.group, 0}, std::move(shown)).ok());
    (void)sample_source_tiles(s.doc, s.current, false, true);
    EXPECT_FALSE(s.doc.find_layer(adj_id)->props.visible);
    EXPECT_TRUE(s.doc.find_layer(shown_id)->props.visible);
}

// Black left of edge_x and white from it onward. An edge_x at or beyond the width gives an image
// without an edge.
DenseBuffer image_of(int32_t w, int32_t h, int32_t edge_x) {
    DenseBuffer b = zeroed_buffer(Rect{0, 0, w, h});
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) b.pixels[b.index_of(x, y)] = x >= edge_x ? Rgba{1, 1, 1, 1} : Rgba{0, 0, 0, 1};
    return b;
}

TEST(EdgeSnap, FlatAreasKeepThePointAndEdgesPullIt) {
    const DenseBuffer flat = image_of(40, 40, 100);
    const std::vector<Point2f> p{{10.3f, 12.7f}};
    // The point must come back with its fraction intact, not rounded to a pixel centre, when there
    // is nothing to snap to.
    EXPECT_EQ(snap_points_to_edges(flat, p, 5)[0].x, 10.3f);
    EXPECT_EQ(snap_points_to_edges(flat, p, 5)[0].y, 12.7f);
    // Edge between x = 14 and 15: pixels 14 and 15 both step by 1; 14 is nearer.
    const DenseBuffer edge = image_of(40, 40, 15);
    const Point2f snapped = snap_points_to_edges(edge, {{11.2f, 20.f}}, 5)[0];
    // A snapped point lands on a pixel centre, so 14 becomes 14.5. Every row of the column has the
    // same step, and the nearest one wins, which gives y = 20.5.
    EXPECT_EQ(snapped.x, 14.5f);
    EXPECT_EQ(snapped.y, 20.5f);
    // A negative search radius leaves the point alone, even beside an edge.
    EXPECT_EQ(snap_points_to_edges(edge, {{11.2f, 20.f}}, -1)[0].x, 11.2f);
    EXPECT_TRUE(snap_points_to_edges(edge, {}, 5).empty());
}

}  // namespace
}  // namespace orvane
