/*
 * Checks both directions between a selection mask and a grey layer. Going out, each pixel of the
 * rectangle becomes opaque grey, mixed between an outside and an inside value by the selection
 * there. Coming back, luminance times alpha, capped at 1, becomes the selection, and a result with
 * nothing selected is reported as no selection at all. Both directions ignore what lies beyond the
 * rectangle.
 */
#include "pixels/mask_layer_tiles.h"

#include <gtest/gtest.h>

#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::map_of;

TEST(MaskLayerTilesFromSelection, FillsTheRectangleWithOpaqueGrey) {
    MaskTiles sel;
    sel.write_value(-1, -1, 0.25f);
    sel.write_value(0, 0, 1.f);
    // Origin and size: x runs from −2 to 257 and y from −2 to 1, which is three tile columns by
    // two rows.
    const Rect r{-2, -2, 260, 4};  // crosses six tiles
    struct Case {
        float inside, outside;
        float at_quarter, at_full, elsewhere;
    };
    // Grey is outside + (inside − outside) · selection, so a quarter selected gives 0.25 in the
    // first case and 1 − 0.25 = 0.75 in the swapped one.
    const Case cases[] = {{1.f, 0.f, 0.25f, 1.f, 0.f}, {0.f, 1.f, 0.75f, 0.f, 1.f}};
    for (const auto& c : cases) {
        const TileMap m = mask_layer_tiles_from_selection(sel, c.inside, c.outside, r);
        EXPECT_EQ(m.read_pixel(-1, -1), (Rgba{c.at_quarter, c.at_quarter, c.at_quarter, 1}));
        EXPECT_EQ(m.read_pixel(0, 0), (Rgba{c.at_full, c.at_full, c.at_full, 1}));
        EXPECT_EQ(m.read_pixel(257, 1), (Rgba{c.elsewhere, c.elsewhere, c.elsewhere, 1}));
        EXPECT_EQ(m.read_pixel(-2, -2).a, 1.f);
        EXPECT_EQ(m.read_pixel(258, 1), Rgba{});  // outside the rectangle
        EXPECT_EQ(m.read_pixel(-3, 0), Rgba{});
        // Tiles where the selection has no values must be made too, since their pixels are opaque.
        EXPECT_EQ(m.tile_count(), 6u);
    }
}

TEST(MaskLayerTilesFromSelection, NoSelectionTilesGivesTheOutsideValue) {
    const TileMap m = mask_layer_tiles_from_selection(MaskTiles{}, 1.f, 0.f, Rect{0, 0, 3, 3});
    EXPECT_EQ(m.read_pixel(2, 2), (Rgba{0, 0, 0, 1}));
    // A rectangle without width makes no tiles.
    EXPECT_TRUE(mask_layer_tiles_from_selection(MaskTiles{}, 1.f, 0.f, Rect{0, 0, 0, 3}).empty());
}

TEST(SelectionFromMaskLayerTiles, LuminanceTimesAlphaClampedToOne) {
    // White at half alpha must read the same as opaque mid grey, and the value 2 tests the cap.
    const TileMap grey = map_of({{-1, 0, Rgba{0.5f, 0.5f, 0.5f, 1}},
                                 {3, 3, Rgba{1, 1, 1, 0.5f}},
                                 {4, 3, Rgba{2, 2, 2, 1}},
                                 {5, 3, Rgba{0, 0, 0, 1}},
                                 {50, 50, Rgba{1, 1, 1, 1}}});
    const auto sel = selection_from_mask_layer_tiles(grey, Rect{-5, 0, 20, 10});
    ASSERT_TRUE(sel);
    EXPECT_FLOAT_EQ(sel->read_value(-1, 0), 0.5f);
    EXPECT_FLOAT_EQ(sel->read_value(3, 3), 0.5f);
    EXPECT_EQ(sel->read_value(4, 3), 1.f);
    EXPECT_EQ(sel->read_value(5, 3), 0.f);
    EXPECT_EQ(sel->read_value(50, 50), 0.f);  // outside the rectangle
    // One tile holds x = −1, the other the pixels at x = 3 to 5.
    EXPECT_EQ(sel->tile_count(), 2u);
}

TEST(SelectionFromMaskLayerTiles, NothingSetGivesNone) {
    EXPECT_FALSE(selection_from_mask_layer_tiles(TileMap{}, Rect{0, 0, 10, 10}));
    // Opaque black has tiles but zero luminance everywhere, so having tiles is not enough to make
    // a selection.
    const TileMap black = mask_layer_tiles_from_selection(MaskTiles{}, 1.f, 0.f, Rect{-10, -10, 300, 300});
    EXPECT_FALSE(selection_from_mask_layer_tiles(black, Rect{-10, -10, 300, 300}));
    const TileMap white = map_of({{500, 500, Rgba{1, 1, 1, 1}}});
    EXPECT_FALSE(selection_from_mask_layer_tiles(white, Rect{0, 0, 10, 10}));
}

}  // namespace
}  // namespace orvane
