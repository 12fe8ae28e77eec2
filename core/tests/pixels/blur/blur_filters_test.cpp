/*
 * Blurs whole tile maps and checks what happens at the canvas border, under a selection and for
 * layers that cannot be blurred. gaussian_blur_tiles reports an oversized area as an error,
 * whereas TileMap::blurred returns nothing when there is no suitable kernel or no tile. Results
 * are read back as straight colours, so a correct blur of a uniform layer changes its alpha near
 * the edge but not its colour. The expected numbers for TileMap::blurred follow from the table and
 * box kernels, including the rounding to 8-bit steps.
 */
#include "pixels/blur/blur_filters.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::map_of;
using testing::same_tile;

TileMap opaque_canvas(int32_t w, int32_t h) {
    TileMap m;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) m.write_pixel(x, y, Rgba{0.5f, 0.25f, 1.f, 1.f});
    return m;
}

// With the clamp, samples beyond the canvas repeat its edge pixels, so the weights still add up to
// an alpha of 1. Without it they read transparent pixels, and at a corner roughly a quarter of the
// weight lands on the canvas.
TEST(GaussianBlurTiles, ClampRectangleKeepsAlphaAtTheCanvasBorder) {
    const TileMap layer = opaque_canvas(300, 40);
    auto clamped = gaussian_blur_tiles(layer, 5.f, nullptr, Rect{0, 0, 300, 40});
    auto free = gaussian_blur_tiles(layer, 5.f, nullptr, std::nullopt);
    ASSERT_TRUE(clamped.ok() && free.ok());
    EXPECT_NEAR(clamped->read_pixel(0, 0).a, 1.f, 1e-6f);
    EXPECT_NEAR(clamped->read_pixel(299, 39).a, 1.f, 1e-6f);
    EXPECT_LT(free->read_pixel(0, 0).a, 0.5f);
    EXPECT_NEAR(free->read_pixel(150, 20).a, 1.f, 1e-6f);
    // The repeated edge does not survive beyond the canvas; the free blur spreads there.
    EXPECT_EQ(clamped->read_pixel(-1, 10).a, 0.f);
    EXPECT_GT(free->read_pixel(-1, 10).a, 0.f);
    EXPECT_NEAR(free->read_pixel(150, 20).r, 0.5f, 1e-5f);  // colour divided back by alpha
}

TEST(GaussianBlurTiles, SelectionWeightsTheResult) {
    TileMap layer = opaque_canvas(20, 20);
    layer.write_pixel(600, 600, Rgba{1, 1, 1, 1});  // a far tile outside the selection
    MaskTiles sel;
    sel.write_value(10, 10, 1.f);
    auto out = gaussian_blur_tiles(layer, 2.f, &sel, std::nullopt);
    ASSERT_TRUE(out.ok());
    // Pixel (600, 600) lies in tile (2, 2), where nothing is selected, so that tile must come back
    // as it was.
    EXPECT_TRUE(same_tile(*out, layer, 2, 2));
    // Unselected although its tile also holds the selected pixel: the weight applies per pixel,
    // not per tile.
    EXPECT_EQ(out->read_pixel(0, 0), layer.read_pixel(0, 0));
    EXPECT_EQ(out->read_pixel(10, 10).a, 1.f);
}

TEST(GaussianBlurTiles, EmptyAndOversizedLayers) {
    auto empty = gaussian_blur_tiles(TileMap{}, 3.f, nullptr, std::nullopt);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
    TileMap sparse;
    sparse.write_pixel(0, 0, Rgba{1, 1, 1, 1});
    // Just two pixels are held, but the rectangle spanning them is what the dense buffer would
    // have to cover.
    sparse.write_pixel(2000000000, 2000000000, Rgba{1, 1, 1, 1});
    auto huge = gaussian_blur_tiles(sparse, 3.f, nullptr, std::nullopt);
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.error().text(), "the area is too large to process");
}

TEST(TileMapBlurred, NoneWithoutKernelOrTiles) {
    const TileMap m = map_of({{0, 0, Rgba{1, 1, 1, 1}}});
    // 2.05 is no multiple of 0.1, so its plan is a Gaussian without a ready kernel.
    EXPECT_FALSE(m.blurred(2.05f));
    EXPECT_FALSE(m.blurred(0.f));
    EXPECT_FALSE(TileMap{}.blurred(1.f));
}

TEST(TileMapBlurred, TableKernelSpreadsAcrossTileBordersOnTheEightBitGrid) {
    const auto out = map_of({{0, 0, Rgba{1, 1, 1, 1}}}).blurred(1.f);
    ASSERT_TRUE(out);
    const float row = std::round(96.f / 256.f * 255.f) / 255.f;  // rows first, rounded
    // The centre tap gives 95.625 levels, rounded to 96; the column pass then gives 96 * 96 / 256
    // = 36, so the alpha is 36 / 255.
    EXPECT_FLOAT_EQ(out->read_pixel(0, 0).a, std::round(row * (96.f / 256.f) * 255.f) / 255.f);
    EXPECT_GT(out->read_pixel(-1, -1).a, 0.f);  // the blur reaches tile (-1, -1)
    EXPECT_TRUE(out->has_tile(-1, -1));
    EXPECT_FLOAT_EQ(out->read_pixel(-1, -1).r, 1.f);  // white stays white once divided by alpha
    // The taps of radius 1.0 are zero from a distance of 4 on.
    EXPECT_EQ(out->read_pixel(-4, 0).a, 0.f);
}

TEST(TileMapBlurred, BoxPlanReadsFarEnoughForItsReach) {
    // Radius 3.0: boxes 3, 5, 5, 5, 5 reach 1 + 2·4 = 9 pixels; the margin is 10.
    const auto out = map_of({{0, 0, Rgba{1, 1, 1, 0.5001f}}}).blurred(3.f);
    ASSERT_TRUE(out);
    // After the row passes the farthest pixel holds 0.5001 / (3 * 5 * 5 * 5 * 5), about 0.00027,
    // far below half an 8-bit step. It survives because the alpha 0.5001 is off the grid, which
    // turns the rounding off.
    EXPECT_GT(out->read_pixel(-9, 0).a, 0.f);
    EXPECT_EQ(out->read_pixel(-10, 0).a, 0.f);
}

}  // namespace
}  // namespace orvane
