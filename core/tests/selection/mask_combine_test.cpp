// Combining masks by mode and the selection step that records the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/edit_session.h"
#include "selection/mask_combine.h"
#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"
#include "selection/select_with_mode.h"

namespace orvane {
namespace {

// A mask of v inside the rectangle: the tiles start as 1 inside and 0 outside, so scaling whole
// tiles leaves the outside at 0.
MaskTiles filled(const Rect& r, float v) {
    MaskTiles m = mask_from_rect(r);
    for (const TileCoord& c : m.sorted_coords()) {
        float* t = m.tile_mut(c.tx, c.ty);
        for (size_t i = 0; i < kMaskTileFloats; ++i) t[i] *= v;
    }
    return m;
}

struct ModeCase {
    SelectionMode mode;
    float a, b, expected;
};

// Soft values combine as products: Add is a + b − a·b (0.5 and 0.5 give 0.75), Subtract is a·(1 −
// b) (0.8·0.75 = 0.6), Intersect is a·b, and Replace takes b alone. Half values tell these apart
// from a maximum or a minimum, which would give 0.5 for both Add and Intersect.
TEST(CombineMasks, PerPixelFormulas) {
    for (const ModeCase& c : std::vector<ModeCase>{{SelectionMode::Add, 0.5f, 0.5f, 0.75f},
                                                   {SelectionMode::Subtract, 0.8f, 0.25f, 0.6f},
                                                   {SelectionMode::Intersect, 0.5f, 0.5f, 0.25f},
                                                   {SelectionMode::Replace, 0.9f, 0.3f, 0.3f}}) {
        const MaskTiles out = combine_masks(filled(Rect{0, 0, 10, 10}, c.a), filled(Rect{0, 0, 10, 10}, c.b), c.mode);
        EXPECT_NEAR(mask_value_at(out, 4, 4), c.expected, 1e-6f) << int(c.mode);
    }
}

TEST(CombineMasks, AddSharesDisjointTilesAndReplaceKeepsB) {
    const MaskTiles a = mask_from_rect(Rect{0, 0, 10, 10});
    const MaskTiles b = mask_from_rect(Rect{600, 0, 10, 10});
    const MaskTiles sum = combine_masks(a, b, SelectionMode::Add);
    ASSERT_EQ(sum.tile_count(), 2u);
    // A tile present on one side only is passed on by pointer, without copying its pixels. The
    // rectangle at x = 600 lies in tile 2, so the two masks have no tile in common.
    EXPECT_EQ(sum.shared_tile(0, 0), a.shared_tile(0, 0));
    EXPECT_EQ(sum.shared_tile(2, 0), b.shared_tile(2, 0));
    EXPECT_TRUE(combine_masks(a, MaskTiles{}, SelectionMode::Replace).empty());
    EXPECT_TRUE(combine_masks(a, b, SelectionMode::Intersect).empty());
    EXPECT_TRUE(combine_masks(a, MaskTiles{}, SelectionMode::Intersect).empty());
    // The union takes the larger value, 0.6, where Add would give 0.3 + 0.6 − 0.18 = 0.72.
    EXPECT_EQ(mask_value_at(union_masks_max(filled(Rect{0, 0, 4, 4}, 0.3f), filled(Rect{0, 0, 4, 4}, 0.6f)), 1, 1),
              0.6f);
}

TEST(CombineMasks, SubtractDropsEmptiedTilesAndKeepsTheRest) {
    MaskTiles a = mask_from_rect(Rect{0, 0, 256, 256});
    a.tile_mut(3, 3);  // a tile of zeros only
    const MaskTiles untouched = mask_from_rect(Rect{512, 0, 5, 5});
    a = combine_masks(a, untouched, SelectionMode::Add);
    // The subtracted mask covers tile (0, 0) completely, which leaves only zeros there, so the
    // tile goes. The tile of zeros at (3, 3) is gone too, and (2, 0), which the subtraction does
    // not touch, is still the same shared tile.
    const MaskTiles out = combine_masks(a, mask_from_rect(Rect{0, 0, 256, 256}), SelectionMode::Subtract);
    EXPECT_EQ(out.tile_count(), 1u);
    EXPECT_EQ(out.shared_tile(2, 0), untouched.shared_tile(2, 0));
}

TEST(InvertMaskInRect, EmptyMaskAndFullMask) {
    // An absent tile counts as zeros, so inverting must create tiles over the whole rectangle: 256
    // columns of it fall into the first tile and 44 into the second, 10 rows each. Pixels outside
    // the rectangle stay 0.
    const MaskTiles inv = invert_mask_in_rect(MaskTiles{}, Rect{0, 0, 300, 10});
    ASSERT_EQ(inv.tile_count(), 2u);
    const float* t0 = inv.tile(0, 0);
    const float* t1 = inv.tile(1, 0);
    EXPECT_EQ(std::count(t0, t0 + kMaskTileFloats, 1.f), 256 * 10);
    EXPECT_EQ(std::count(t1, t1 + kMaskTileFloats, 1.f), 44 * 10);
    // Inverting a full rectangle leaves no tiles at all, not tiles of zeros.
    EXPECT_TRUE(invert_mask_in_rect(mask_from_rect(Rect{0, 0, 300, 10}), Rect{0, 0, 300, 10}).empty());
}

// The step names from the oldest to the newest.
std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

EditSession session_of(uint32_t w, uint32_t h) {
    Document doc;
    doc.width = w;
    doc.height = h;
    return EditSession(std::move(doc));
}

TEST(SelectWithMode, DisjointIntersectDeselectsAndKeepsThePrevious) {
    EditSession s = session_of(100, 100);
    ASSERT_TRUE(select_with_mode(s, mask_from_rect(Rect{0, 0, 10, 10}), SelectionMode::Replace).ok());
    ASSERT_TRUE(select_with_mode(s, mask_from_rect(Rect{50, 50, 10, 10}), SelectionMode::Add).ok());
    ASSERT_TRUE(s.document.selection);
    // All three rectangles lie in tile (0, 0), so the masks share a tile but no selected pixel.
    // The result is empty only once the pixels are combined.
    ASSERT_TRUE(select_with_mode(s, mask_from_rect(Rect{20, 20, 5, 5}), SelectionMode::Intersect).ok());
    EXPECT_FALSE(s.document.selection);  // no selection, not an empty mask
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Select", "Select", "Deselect"}));
    ASSERT_TRUE(s.previous_selection);
    // The previous selection is the one the Intersect replaced, with both earlier rectangles in
    // it, and undo puts that same selection back into the document.
    EXPECT_EQ(mask_value_at(*s.previous_selection, 55, 55), 1.f);
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(mask_value_at(*s.document.selection, 5, 5), 1.f);
}

// Without a selection, Subtract starts from the whole canvas: taking x 0 … 99 from a canvas 300
// wide leaves 100 … 299. Pixel 300 stays 0 although its tile reaches on to 511, because the canvas
// ends there.
TEST(SelectWithMode, SubtractWithoutSelectionTakesTheRest) {
    EditSession s = session_of(300, 20);
    ASSERT_TRUE(select_with_mode(s, mask_from_rect(Rect{0, 0, 100, 20}), SelectionMode::Subtract).ok());
    ASSERT_TRUE(s.document.selection);
    EXPECT_EQ(mask_value_at(*s.document.selection, 99, 5), 0.f);
    EXPECT_EQ(mask_value_at(*s.document.selection, 100, 5), 1.f);
    EXPECT_EQ(mask_value_at(*s.document.selection, 300, 5), 0.f);
    EditSession all = session_of(300, 20);
    // Subtracting the whole canvas leaves nothing, which is stored as no selection and recorded as
    // Deselect.
    ASSERT_TRUE(select_with_mode(all, mask_from_rect(Rect{0, 0, 300, 20}), SelectionMode::Subtract).ok());
    EXPECT_FALSE(all.document.selection);
    EXPECT_EQ(undo_names(all), std::vector<std::string>{"Deselect"});
}

// Without a selection both modes give the new mask itself. For Intersect this means that no
// selection is not treated as an empty mask, which would leave nothing.
TEST(SelectWithMode, AddOrIntersectWithoutSelectionAndEmptyReplace) {
    for (SelectionMode mode : {SelectionMode::Add, SelectionMode::Intersect}) {
        EditSession s = session_of(50, 50);
        ASSERT_TRUE(select_with_mode(s, mask_from_rect(Rect{1, 1, 3, 3}), mode).ok());
        ASSERT_TRUE(s.document.selection);
        EXPECT_EQ(mask_value_at(*s.document.selection, 2, 2), 1.f);
    }
    EditSession s = session_of(50, 50);
    // An empty mask clears the selection, and the step is recorded even though nothing was
    // selected before.
    ASSERT_TRUE(select_with_mode(s, MaskTiles{}, SelectionMode::Replace).ok());
    EXPECT_FALSE(s.document.selection);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Deselect"});
}

}  // namespace
}  // namespace orvane
