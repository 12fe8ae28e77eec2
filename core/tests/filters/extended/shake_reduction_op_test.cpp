#include "filters/extended/shake_reduction_op.h"

#include <gtest/gtest.h>

#include "filters/extended/extended_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// Rows of one value each: constant along a horizontal shake.
TileMap striped(int32_t w, int32_t h) {
    TileMap m;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) m.write_pixel(x, y, Rgba{float(y % 7 * 36) / 255.f, float(y % 3 * 85) / 255.f, 128.f / 255.f, 1.f});
    return m;
}

TEST(ShakeReductionTest, AnImageConstantAlongTheShakeIsLeftUnchanged) {
    const TileMap tiles = striped(80, 30);
    ApplyOpResult out = shake_reduction_tiles(tiles, nullptr, {{"length", 5.f}, {"angle", 0.f}, {"smoothing", 30.f}},
                                              testing::canvas_context(80, 30));
    ASSERT_TRUE(out.ok());
    // As 8-bit pixels nothing changes anywhere.
    EXPECT_TRUE(testing::same_bytes(testing::bytes_of(out.value(), 80, 30), testing::bytes_of(tiles, 80, 30)));
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            const Rgba a = out.value().read_pixel(x, y), b = tiles.read_pixel(x, y);
            ASSERT_NEAR(a.r, b.r, 1e-6f) << x << "," << y;
            ASSERT_NEAR(a.b, b.b, 1e-6f) << x << "," << y;
        }
}

TEST(ShakeReductionTest, SharpensAcrossTheShakeAndKeepsColourWithinAlpha) {
    TileMap tiles = testing::layer_of(testing::test_picture(60, 40, 3));
    tiles.write_pixel(30, 20, Rgba{1.f, 1.f, 1.f, 0.4f});
    ApplyOpResult out = shake_reduction_tiles(tiles, nullptr, {{"length", 9.f}, {"angle", 30.f}, {"artifacts", 0.f}},
                                              testing::canvas_context(60, 40));
    ASSERT_TRUE(out.ok());
    EXPECT_FALSE(testing::same_pixels(out.value(), tiles));
    for (float v : testing::layer_floats(out.value(), Rect{0, 0, 60, 40})) ASSERT_TRUE(v >= 0.f && v <= 1.f);
    // A length below 3 samples the two ends of the segment.
    std::vector<float> row = {0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1};
    std::vector<float> out_row(12);
    smear_along_segment(row, 3, 1, 2.f, 0.f, 2, out_row);
    EXPECT_FLOAT_EQ(out_row[4], 0.f);  // the mean of its two neighbours, both black
    // Beyond the buffer the edge pixel repeats: the first pixel samples itself and the white one.
    EXPECT_FLOAT_EQ(out_row[0], 0.5f);
}

}  // namespace
}  // namespace orvane
