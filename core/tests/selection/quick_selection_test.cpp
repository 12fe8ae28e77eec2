// The Quick Selection tool: dabs of disc and colour region, one step per drag.
#include "selection/quick_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

// A flat grey layer with a red square at (150, 150, 30, 30).
EditSession flat_session() {
    Document doc;
    doc.width = 200;
    doc.height = 200;
    Layer layer = doc.new_raster_layer("Layer 1");
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            // The comparisons are half-open, so the red square covers columns and rows 150 to 179.
            const bool red = x >= 150 && x < 180 && y >= 150 && y < 180;
            layer.tiles()->write_pixel(x, y, red ? Rgba{1.f, 0.f, 0.f, 1.f} : Rgba{0.5f, 0.5f, 0.5f, 1.f});
        }
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    return EditSession(std::move(doc));
}

// The search area extends 100 pixels past the canvas on every side, so a selection that leaked
// over the edge would show up in the bounds.
const Rect kAll{-100, -100, 400, 400};

TEST(QuickSelection, TheSearchBoxGrowsWithTheRadius) {
    // A radius of 10 gives 40, while 2 and NaN both fall back to the minimum of 24. A huge radius
    // is held at the largest int32_t, since converting it directly would overflow.
    EXPECT_EQ(quick_select_box_half_size(2.f), 24);
    EXPECT_EQ(quick_select_box_half_size(10.f), 40);
    EXPECT_EQ(quick_select_box_half_size(NAN), 24);
    EXPECT_EQ(quick_select_box_half_size(1e12f), std::numeric_limits<int32_t>::max());
}

TEST(QuickSelection, AFlatAreaIsSelectedToTheBoxEdgeAndADragIsOneStep) {
    EditSession s = flat_session();
    // The three flags are, in order: subtract, end of the drag, and read all layers.
    ASSERT_TRUE(quick_select_at(s, 60, 60, 2.f, false, false, false).ok());
    ASSERT_TRUE(s.document.selection);
    // The box reaches 24 pixels each way from 60, so it spans 36 to 84 and the bounds are 48 wide.
    EXPECT_EQ(mask_nonzero_bounds(*s.document.selection, kAll), (Rect{36, 36, 48, 48}));
    EXPECT_TRUE(s.history.undo_list().empty());
    // The red square stops the region; the disc alone reaches no further than its radius.
    ASSERT_TRUE(quick_select_at(s, 140, 140, 2.f, false, false, false).ok());
    // Pixel (155, 155) is inside the box, which runs from 116 to 164, but its colour differs.
    // Pixel (145, 145) is well beyond the radius of 2 and is selected through its colour.
    EXPECT_EQ(mask_value_at(*s.document.selection, 155, 155), 0.f);
    EXPECT_EQ(mask_value_at(*s.document.selection, 145, 145), 1.f);
    ASSERT_TRUE(quick_select_at(s, 140, 140, 2.f, false, true, false).ok());
    ASSERT_EQ(s.history.undo_list().size(), 1u);
    EXPECT_EQ(s.history.undo_list().back().step->name(), "Select");
    // One undo removes all three dabs, because the step starts from the selection as it was before
    // the first.
    ASSERT_TRUE(s.undo().ok());
    EXPECT_FALSE(s.document.selection);
}

TEST(QuickSelection, SubtractingFromNothingRecordsNothing) {
    EditSession s = flat_session();
    ASSERT_TRUE(quick_select_at(s, 60, 60, 2.f, true, false, false).ok());
    ASSERT_TRUE(quick_select_at(s, 62, 60, 2.f, true, true, false).ok());
    EXPECT_FALSE(s.document.selection);
    EXPECT_TRUE(s.history.undo_list().empty());
    // The kept starting selection must be dropped even when nothing is recorded, or the next drag
    // would take it for its own start.
    EXPECT_FALSE(s.quick_select_start);
}

TEST(QuickSelection, SubtractingTakesTheDabAwayAndAFinishOutsideTheCanvasRecords) {
    EditSession s = flat_session();
    s.document.selection = mask_from_rect(Rect{0, 0, 200, 200});
    ASSERT_TRUE(quick_select_at(s, 160, 160, 2.f, true, false, false).ok());
    EXPECT_EQ(mask_value_at(*s.document.selection, 165, 165), 0.f);
    EXPECT_EQ(mask_value_at(*s.document.selection, 100, 100), 1.f);
    // This dab hits no pixels, but its end flag must still close the drag and record what the
    // first dab removed.
    ASSERT_TRUE(quick_select_at(s, 5000, 5000, 2.f, true, true, false).ok());
    ASSERT_EQ(s.history.undo_list().size(), 1u);
    EXPECT_EQ(s.history.undo_list().back().step->name(), "Select");
    EXPECT_EQ(mask_value_at(*s.document.selection, 165, 165), 0.f);
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(mask_value_at(*s.document.selection, 165, 165), 1.f);
    // All layers: the composite gives the same region.
    ASSERT_TRUE(quick_select_at(s, 160, 160, 2.f, true, true, true).ok());
    EXPECT_EQ(mask_value_at(*s.document.selection, 175, 175), 0.f);
}

}  // namespace
}  // namespace orvane
