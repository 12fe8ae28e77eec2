/*
 * Checks the shear operation, which moves each row sideways by an offset taken from a list of
 * points or from a single amount. Some tests call shear_offsets directly to pin the offset of each
 * row in pixels; the others run shear_tiles to see how the moved rows land, wrap, interpolate and
 * stay inside the selection bounds.
 */
#include "filters/extended/shear_op.h"

#include <gtest/gtest.h>

#include <cmath>

#include "filters/extended/extended_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::canvas_context;
using testing::layer_of;
using testing::test_picture;

TEST(ShearOpTest, NoPointsAndNoAmountLeaveTheLayer) {
    const TileMap tiles = layer_of(test_picture(80, 50, 2));
    // One point does not make a curve, so with n = 1 the large x0 must be ignored and the amount
    // of 0 decides.
    for (float n : {0.f, 1.f}) {
        ApplyOpResult out = shear_tiles(tiles, nullptr, {{"n", n}, {"amount", 0.f}, {"x0", 90.f}}, canvas_context(80, 50));
        ASSERT_TRUE(out.ok());
        EXPECT_TRUE(testing::same_pixels(out.value(), tiles));
    }
}

TEST(ShearOpTest, FullHalfSineMovesTheMiddleRowAQuarterOfTheWidth) {
    const std::vector<float> offsets = shear_offsets({{"amount", 100.f}, {"curve", 0.f}}, 200, 101);
    ASSERT_EQ(offsets.size(), 101u);
    EXPECT_NEAR(offsets[50], 50.f, 1e-3f);
    // Rows are sampled at their centres, so the end rows are near zero but not on it: 50 × sin(π ×
    // 0.5 / 101) is about 0.78.
    EXPECT_LT(offsets[0], 2.f);
    EXPECT_LT(offsets[100], 2.f);
    EXPECT_NEAR(shear_offsets({{"amount", -100.f}}, 200, 101)[50], -50.f, 1e-3f);
    // The picture's middle row moved by 50 pixels, wrapped around.
    const TileMap tiles = layer_of(test_picture(200, 101, 3));
    ApplyOpResult out = shear_tiles(tiles, nullptr, {{"amount", 100.f}, {"curve", 0.f}}, canvas_context(200, 101));
    ASSERT_TRUE(out.ok());
    // The offset is a whole 50 pixels, so the values must match exactly; source column 150 wraps
    // around to column 0.
    for (int32_t x = 0; x < 200; ++x) ASSERT_EQ(out.value().read_pixel((x + 50) % 200, 50), tiles.read_pixel(x, 50));
}

TEST(ShearOpTest, TwoEndPointsInAnyOrderGiveAStraightSlant) {
    const ParamMap forward{{"n", 2.f}, {"y0", 0.f}, {"x0", -128.f}, {"y1", 255.f}, {"x1", 128.f}};
    const ParamMap reversed{{"n", 2.f}, {"y1", 0.f}, {"x1", -128.f}, {"y0", 255.f}, {"x0", 128.f}};
    const std::vector<float> a = shear_offsets(forward, 60, 51), b = shear_offsets(reversed, 60, 51);
    EXPECT_EQ(a, b);
    // Offsets scale with the height, not the width of 60: the first row gets −128 × 51 / 255 =
    // −25.6 and the last +25.6.
    for (size_t r = 0; r < a.size(); ++r)
        EXPECT_NEAR(a[r], (-128.f + 256.f * float(r) / 50.f) * 51.f / 255.f, 1e-3f) << r;
}

TEST(ShearOpTest, PointsOfTheSameHeightKeepTheLastAndStayFinite) {
    // Points 0 and 1 share height 100, where a slope between them would divide by zero. The later
    // x of 40 wins, so every row gets 40 × 40 / 255, about 6.27, including those above the first
    // point.
    const ParamMap params{{"n", 3.f}, {"y0", 100.f}, {"x0", 10.f}, {"y1", 100.f}, {"x1", 40.f}, {"y2", 255.f}, {"x2", 40.f}};
    for (float v : shear_offsets(params, 30, 40)) {
        ASSERT_TRUE(std::isfinite(v));
        EXPECT_NEAR(v, 40.f * 40.f / 255.f, 1e-3f);
    }
}

TEST(ShearOpTest, EightBitInputStaysOnTheGridAndOffGridInterpolatesExactly) {
    TileMap tiles = layer_of(test_picture(77, 45, 4));
    const ParamMap params{{"amount", 37.f}, {"curve", 1.f}, {"edges", 1.f}};
    ApplyOpResult out = shear_tiles(tiles, nullptr, params, canvas_context(77, 45));
    ASSERT_TRUE(out.ok());
    EXPECT_FALSE(testing::same_pixels(out.value(), tiles));
    for (float v : testing::layer_floats(out.value(), Rect{0, 0, 77, 45}))
        ASSERT_NEAR(v * 255.f, std::round(v * 255.f), 1e-4f);
    // One off-grid pixel switches the whole layer to exact interpolation. The check below reads
    // rows 10 to 39, away from this pixel's own row, so off-grid values there come from that
    // switch.
    tiles.write_pixel(0, 0, Rgba{0.123456f, 0.2f, 0.2f, 1.f});
    ApplyOpResult exact = shear_tiles(tiles, nullptr, params, canvas_context(77, 45));
    ASSERT_TRUE(exact.ok());
    bool off_grid = false;
    for (float v : testing::layer_floats(exact.value(), Rect{0, 10, 77, 30}))
        off_grid = off_grid || std::fabs(v * 255.f - std::round(v * 255.f)) > 1e-3f;
    EXPECT_TRUE(off_grid);
}

TEST(ShearOpTest, WorksInsideTheSelectionBoundsOnly) {
    const TileMap tiles = layer_of(test_picture(60, 60, 5));
    MaskTiles selection;
    for (int32_t y = 20; y < 40; ++y)
        for (int32_t x = 10; x < 30; ++x) selection.write_value(x, y, 1.f);
    ApplyOpResult out = shear_tiles(tiles, &selection, {{"amount", 100.f}}, canvas_context(60, 60));
    ASSERT_TRUE(out.ok());
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 60; ++x)
            if (!(y >= 20 && y < 40 && x >= 10 && x < 30)) {
                ASSERT_EQ(out.value().read_pixel(x, y), tiles.read_pixel(x, y));
            }
    // The middle row of the 20-pixel box moves by 20 / 4 = 5, wrapping inside the box.
    const std::vector<float> offsets = shear_offsets({{"amount", 100.f}}, 20, 20);
    // With 20 rows none sits on the peak: row 10 has its centre at 10.5 / 20, which gives about
    // 4.98 instead of 5.
    EXPECT_NEAR(offsets[10], 5.f * std::sin(3.14159265f * 10.5f / 20.f), 1e-4f);
}

}  // namespace
}  // namespace orvane
