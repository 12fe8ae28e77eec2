/*
 * Runs the emboss, offset, mosaic and cloud operations on small tile maps and compares single
 * pixels with values worked out by hand. A test writes its input pixel by pixel, passes it with a
 * parameter map or colours and a canvas rectangle at the origin, and asserts that the result is ok
 * before reading the tiles in it. The tests share two builders but no state, so they can run in
 * any order. Comparisons are exact where the arithmetic is repeatable bit for bit and use float
 * tolerance for the mosaic means.
 */
#include <gtest/gtest.h>

#include "filters/filter_test_images.h"
#include "filters/render_ops.h"
#include "filters/stylize_ops.h"
#include "pixels/cloud_noise.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::bytes_of;
using testing::layer_of;
using testing::RgbBytes;

OpContext canvas(int32_t width, int32_t height) {
    OpContext c;
    c.rect = Rect{0, 0, width, height};
    return c;
}

// Writes the pixels inside width × height and nothing beyond, so the edge of the content coincides
// with a canvas of the same size; a zero width or height gives an empty map.
TileMap flat_layer(int32_t width, int32_t height, Rgba p) {
    TileMap m;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) m.write_pixel(x, y, p);
    return m;
}

TEST(EmbossTest, TapsAroundTheOffsetPoint) {
    const std::vector<EmbossTap> whole = emboss_taps(100, 1.0, 0.0);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].dx, 1);
    EXPECT_EQ(whole[0].dy, 0);
    EXPECT_EQ(whole[0].weight, 100);
    // At angle 0 a distance of 0.5 lies midway between columns 0 and 1, so the amount of 100 is
    // shared as 50 and 50. The whole distance above hits column 1 exactly and needs a single tap.
    const std::vector<EmbossTap> half = emboss_taps(100, 0.5, 0.0);
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(half[0].weight, 50);
    EXPECT_EQ(half[1].weight, 50);
}

TEST(EmbossTest, FlatEightBitGreyBecomesMidGrey) {
    const TileMap grey = flat_layer(40, 30, Rgba{60 / 255.f, 60 / 255.f, 60 / 255.f, 1.f});
    ApplyOpResult out = emboss_tiles(grey, nullptr, {{"height", 3.f}, {"amount", 100.f}, {"angle", 135.f}}, canvas(40, 30));
    ASSERT_TRUE(out.ok());
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ(out.value().read_pixel(x, y), (Rgba{128 / 255.f, 128 / 255.f, 128 / 255.f, 1.f}));
    // An edge lights one side and darkens the other.
    TileMap edge = grey;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 20; x < 40; ++x) edge.write_pixel(x, y, Rgba{1.f, 1.f, 1.f, 1.f});
    ApplyOpResult lit = emboss_tiles(edge, nullptr, {{"height", 2.f}, {"amount", 100.f}, {"angle", 0.f}}, canvas(40, 30));
    ASSERT_TRUE(lit.ok());
    // Column 19 is the last grey one before the edge at 20, so a height of 2 reaches across it.
    // Column 5 is 15 pixels away and keeps the flat result.
    EXPECT_GT(lit.value().read_pixel(19, 10).r, 0.6f);
    EXPECT_EQ(lit.value().read_pixel(5, 10).r, 128 / 255.f);
}

TEST(OffsetTest, WrapRepeatAndTransparentEdges) {
    const RgbBytes picture = testing::test_picture(50, 20, 12);
    const TileMap tiles = layer_of(picture);
    // Edge mode 2 wraps: a shift of 50 on a canvas 50 wide is 50 mod 50 = 0, so the picture comes
    // back. The same shift in mode 0 pushes all content out and leaves no alpha.
    ApplyOpResult round_trip = offset_tiles(tiles, nullptr, {{"dx", 50.f}, {"dy", 0.f}, {"edges", 2.f}}, canvas(50, 20));
    ASSERT_TRUE(round_trip.ok());
    EXPECT_TRUE(testing::same_pixels(round_trip.value(), tiles));
    ApplyOpResult gone = offset_tiles(tiles, nullptr, {{"dx", 50.f}, {"edges", 0.f}}, canvas(50, 20));
    ASSERT_TRUE(gone.ok());
    EXPECT_FALSE(gone.value().alpha_bounds().has_value());
    ApplyOpResult moved = offset_tiles(tiles, nullptr, {{"dx", 3.f}, {"dy", -2.f}, {"edges", 1.f}}, canvas(50, 20));
    ASSERT_TRUE(moved.ok());
    // Output (x, y) reads source (x − 3, y + 2), so (10, 5) takes (7, 7). In mode 1, (1, 19) would
    // read (−2, 21), which clamps to (0, 19).
    EXPECT_EQ(moved.value().read_pixel(10, 5), tiles.read_pixel(7, 7));
    EXPECT_EQ(moved.value().read_pixel(1, 19), tiles.read_pixel(0, 19));
    // Wrapping by a negative amount; the older "wrap" key.
    ApplyOpResult wrapped = offset_tiles(tiles, nullptr, {{"dx", -7.f}, {"wrap", 1.f}}, canvas(50, 20));
    ASSERT_TRUE(wrapped.ok());
    // Column 45 reads 45 + 7 = 52, which wraps to 52 − 50 = 2.
    EXPECT_EQ(wrapped.value().read_pixel(45, 3), tiles.read_pixel(2, 3));
    // Content outside the canvas is dropped.
    TileMap beyond = tiles;
    beyond.write_pixel(70, 3, Rgba{1.f, 0.f, 0.f, 1.f});
    ApplyOpResult kept = offset_tiles(beyond, nullptr, {{"dx", 0.f}}, canvas(50, 20));
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept.value().read_pixel(70, 3).a, 0.f);
}

TEST(MosaicTest, CellsAreAlignedToTheDocumentAndAtLeastTwoPixels) {
    TileMap tiles;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) tiles.write_pixel(x, y, Rgba{float(x) / 8.f, float(y) / 8.f, 0.f, 1.f});
    ApplyOpResult out = mosaic_tiles(tiles, nullptr, {{"cell", 1.f}}, canvas(8, 8));
    ASSERT_TRUE(out.ok());
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const Rgba p = out.value().read_pixel(x, y);
            // The requested cell of 1 acts as 2. Integer division finds the cell's first column: x
            // = 3 gives 3 / 2 * 2 = 2, and the mean of columns 2 and 3 is 2.5, so red is 2.5 / 8.
            ASSERT_FLOAT_EQ(p.r, (float(x / 2 * 2) + 0.5f) / 8.f);
            ASSERT_FLOAT_EQ(p.g, (float(y / 2 * 2) + 0.5f) / 8.f);
        }
    // A half-transparent pixel: colour is the alpha-weighted mean, alpha the plain mean.
    TileMap pair;
    pair.write_pixel(0, 0, Rgba{1.f, 0.f, 0.f, 1.f});
    pair.write_pixel(1, 0, Rgba{0.f, 0.f, 1.f, 0.5f});
    ApplyOpResult mixed = mosaic_tiles(pair, nullptr, {{"cell", 2.f}}, canvas(8, 8));
    ASSERT_TRUE(mixed.ok());
    const Rgba m = mixed.value().read_pixel(1, 1);
    // The cell has four pixels, two of them unwritten with alpha 0: (1 + 0.5) / 4 = 0.375.
    // Weighted red is 1 / 4 and weighted blue 0.5 / 4, each then divided by the mean alpha.
    EXPECT_FLOAT_EQ(m.a, 0.375f);
    EXPECT_FLOAT_EQ(m.r, 0.25f / 0.375f);
    EXPECT_FLOAT_EQ(m.b, 0.125f / 0.375f);
}

TEST(CloudsTest, PatternFollowsTheTileCountAndRepeatsForTheSameLayer) {
    OpContext ctx = canvas(300, 260);
    ctx.foreground = Rgb{0.f, 0.f, 0.f};
    ctx.background = Rgb{1.f, 1.f, 1.f};
    TileMap three, four;
    // One pixel at each multiple of 256 is enough to create a tile, so this map has three tiles
    // and its copy four.
    for (const auto& [tx, ty] : {std::pair{0, 0}, {1, 0}, {0, 1}}) three.write_pixel(tx * 256, ty * 256, Rgba{0.f, 0.f, 0.f, 1.f});
    four = three;
    four.write_pixel(256, 256, Rgba{0.f, 0.f, 0.f, 1.f});
    ApplyOpResult a = clouds_tiles(three, nullptr, ctx), b = clouds_tiles(four, nullptr, ctx),
                  again = clouds_tiles(three, nullptr, ctx);
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(testing::same_pixels(a.value(), again.value()));
    EXPECT_FALSE(testing::same_pixels(a.value(), b.value()));
    // The leading 3 is the tile count of the input. The product wraps modulo 2^32, which is
    // defined for uint32_t, so the operand must stay unsigned.
    const uint32_t seed = (3u * 0x9E3779B1u) ^ 0x9E37u;
    EXPECT_EQ(a.value().read_pixel(123, 45).r, cloud_noise(123.f, 45.f, seed));
    // This pixel lies in the fourth 256-pixel block, where the input has no tile, yet it is
    // opaque: the clouds fill the whole canvas. Column 300 is the first one past it.
    EXPECT_EQ(a.value().read_pixel(299, 259).a, 1.f);
    EXPECT_EQ(a.value().read_pixel(300, 100).a, 0.f);
}

TEST(CloudsTest, DifferenceCloudsOverWhiteGiveOneMinusTheCloud) {
    OpContext ctx = canvas(64, 64);
    ctx.foreground = Rgb{0.f, 0.f, 0.f};
    ctx.background = Rgb{1.f, 1.f, 1.f};
    const TileMap white = flat_layer(64, 64, Rgba{1.f, 1.f, 1.f, 1.f});
    ApplyOpResult out = difference_clouds_tiles(white, nullptr, ctx);
    ASSERT_TRUE(out.ok());
    // A 64 × 64 layer fits in one tile, hence the count of 1.
    const uint32_t seed = (1u * 0x9E3779B1u) ^ 0x9E37u;
    for (int32_t y = 0; y < 64; y += 5)
        for (int32_t x = 0; x < 64; x += 3) {
            const Rgba p = out.value().read_pixel(x, y);
            ASSERT_EQ(p.g, 1.f - cloud_noise(float(x), float(y), seed));
            ASSERT_EQ(p.a, 1.f);
        }
}

}  // namespace
}  // namespace orvane
