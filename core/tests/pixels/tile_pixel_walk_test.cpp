/*
 * Checks a function that runs a per-pixel callback over a layer's tiles, optionally weighted by a
 * selection mask. A case builds a small TileMap and a MaskTiles, walks them with to_half_blue or a
 * lambda, and reads back pixels, tile sharing or the whole map. The weight mixes the old and the
 * new pixel in straight RGBA, unlike blend_tiles_through_mask, and a null selection applies the
 * callback in full.
 */
#include "pixels/tile_pixel_walk.h"

#include <gtest/gtest.h>

#include "base/parallel.h"
#include "pixels/tile_blend.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::fill_tile_pattern;
using testing::map_of;
using testing::same_pixels;
using testing::same_tile;

// Every pixel becomes (0, 0, 1, 0.5).
void to_half_blue(float* rgba, size_t count) {
    for (size_t p = 0; p < count * 4; p += 4) {
        rgba[p] = 0.f;
        rgba[p + 1] = 0.f;
        rgba[p + 2] = 1.f;
        rgba[p + 3] = 0.5f;
    }
}

TEST(MapLayerPixelsInSelection, WeightMixesStraightRgbaUnlikeTheRegionBlend) {
    const TileMap tiles = map_of({{0, 0, Rgba{1.f, 0.f, 0.f, 1.f}}});
    MaskTiles half;
    half.write_value(0, 0, 0.5f);
    // With weight 0.5 the four channels are averaged as they stand: red 1 and 0 give 0.5, blue 0
    // and 1 give 0.5, alpha 1 and 0.5 give 0.75.
    const TileMap walked = map_layer_pixels_in_selection(tiles, &half, to_half_blue);
    const Rgba w = walked.read_pixel(0, 0);
    EXPECT_FLOAT_EQ(w.r, 0.5f);
    EXPECT_FLOAT_EQ(w.g, 0.f);
    EXPECT_FLOAT_EQ(w.b, 0.5f);
    EXPECT_FLOAT_EQ(w.a, 0.75f);

    // The region blend of the same pair mixes premultiplied colour.
    TileMap processed = map_layer_pixels_in_selection(tiles, nullptr, to_half_blue);
    // Premultiplied, the two pixels are (1, 0, 0, 1) and (0, 0, 0.5, 0.5). Their mean is (0.5, 0,
    // 0.25, 0.75), and dividing the colour by 0.75 gives red 2/3 and blue 1/3.
    const Rgba b = blend_tiles_through_mask(tiles, std::move(processed), &half).read_pixel(0, 0);
    EXPECT_NEAR(b.r, 2.f / 3.f, 1e-6f);
    EXPECT_FLOAT_EQ(b.g, 0.f);
    EXPECT_NEAR(b.b, 1.f / 3.f, 1e-6f);
    EXPECT_FLOAT_EQ(b.a, 0.75f);
}

TEST(MapLayerPixelsInSelection, WeightsAtAndBeyondTheEnds) {
    const Rgba red{1.f, 0.f, 0.f, 1.f};
    const TileMap tiles = map_of({{0, 0, red}, {1, 0, red}, {2, 0, red}, {3, 0, red}});
    MaskTiles sel;
    sel.write_value(0, 0, 1.f);
    sel.write_value(1, 0, 2.f);
    sel.write_value(2, 0, 0.f);
    sel.write_value(3, 0, -1.f);
    // Weights outside 0 to 1 must act as the nearer end. Unclamped, weight 2 would push red to 1 +
    // 2 × (0 − 1) = −1.
    const TileMap out = map_layer_pixels_in_selection(tiles, &sel, to_half_blue);
    EXPECT_EQ(out.read_pixel(0, 0), (Rgba{0.f, 0.f, 1.f, 0.5f}));
    EXPECT_EQ(out.read_pixel(1, 0), (Rgba{0.f, 0.f, 1.f, 0.5f}));
    EXPECT_EQ(out.read_pixel(2, 0), red);
    EXPECT_EQ(out.read_pixel(3, 0), red);
}

TEST(MapLayerPixelsInSelection, UnselectedTilesStaySharedAndAbsentTilesAbsent) {
    TileMap tiles;
    fill_tile_pattern(tiles, 0, 0);
    fill_tile_pattern(tiles, 1, 0);
    MaskTiles sel;
    sel.write_value(10, 10, 1.f);   // tile (0, 0)
    sel.write_value(600, 10, 1.f);  // tile (2, 0): the layer has none there
    const TileMap out = map_layer_pixels_in_selection(tiles, &sel, to_half_blue);
    EXPECT_TRUE(same_tile(out, tiles, 1, 0));
    EXPECT_FALSE(same_tile(out, tiles, 0, 0));
    EXPECT_FALSE(out.has_tile(2, 0));
    EXPECT_EQ(out.tile_count(), 2u);

    // A selection without tiles changes nothing and copies nothing.
    const MaskTiles empty;
    EXPECT_TRUE(map_layer_pixels_in_selection(tiles, &empty, to_half_blue).shares_all_tiles_with(tiles));
    // An empty layer gives an empty result.
    EXPECT_TRUE(map_layer_pixels_in_selection(TileMap{}, nullptr, to_half_blue).empty());
}

TEST(MapLayerPixelsInSelection, SameBytesOnOneThreadAndOnThePool) {
    TileMap tiles;
    MaskTiles sel;
    for (int32_t t = 0; t < 12; ++t) {
        fill_tile_pattern(tiles, t % 4, t / 4);
        // The weights climb from 0 to 1 along the tile's diagonal, so the compared maps hold
        // untouched, mixed and fully processed pixels.
        for (int32_t i = 0; i < 256; ++i) sel.write_value((t % 4) * 256 + i, (t / 4) * 256 + i, float(i) / 255.f);
    }
    const auto fn = [](float* rgba, size_t count) {
        for (size_t p = 0; p < count * 4; p += 4) rgba[p] = rgba[p] * 0.5f + rgba[p + 1] * 0.25f;
    };
    TileMap one;
    {
        const ScopedPoolSize single(1);
        one = map_layer_pixels_in_selection(tiles, &sel, fn);
    }
    EXPECT_TRUE(same_pixels(one, map_layer_pixels_in_selection(tiles, &sel, fn)));
}

}  // namespace
}  // namespace orvane
