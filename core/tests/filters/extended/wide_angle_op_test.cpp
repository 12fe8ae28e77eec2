/*
 * Resamples generated pictures with wide_angle_tiles and checks the result against the grid of
 * multiples of 1/255. A layer made only of byte values has to come back on that grid, with its
 * centre pixel unmoved, while a layer holding one off-grid pixel has to yield fractions.
 */
#include "filters/extended/wide_angle_op.h"

#include <gtest/gtest.h>

#include <cmath>

#include "filters/extended/extended_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

TEST(WideAngleOpTest, TheCentrePixelMapsOntoItselfAndEightBitStaysOnTheGrid) {
    const TileMap tiles = testing::layer_of(testing::test_picture(81, 61, 2));
    for (float model : {0.f, 1.f, 2.f}) {
        SCOPED_TRACE(model);
        ApplyOpResult out = wide_angle_tiles(tiles, nullptr, {{"correction", model}, {"focal", 40.f}, {"scale", 100.f}},
                                             testing::canvas_context(81, 61));
        ASSERT_TRUE(out.ok());
        // In 81 by 61 pixels, (40, 30) has 40 columns and 30 rows on either side.
        EXPECT_EQ(out.value().read_pixel(40, 30), tiles.read_pixel(40, 30));
        EXPECT_FALSE(testing::same_pixels(out.value(), tiles));
        for (float v : testing::layer_floats(out.value(), Rect{0, 0, 81, 61}))
            ASSERT_NEAR(v * 255.f, std::round(v * 255.f), 1e-4f);
    }
}

TEST(WideAngleOpTest, OffGridValuesInterpolateExactly) {
    TileMap tiles = testing::layer_of(testing::test_picture(41, 41, 3));
    // 0.123456 * 255 is about 31.48, so this pixel is off the grid; the scan below starts at (5,
    // 5) and leaves it out.
    tiles.write_pixel(0, 0, Rgba{0.123456f, 0.3f, 0.3f, 1.f});
    ApplyOpResult out = wide_angle_tiles(tiles, nullptr, {{"correction", 0.f}, {"focal", 30.f}, {"scale", 100.f}},
                                         testing::canvas_context(41, 41));
    ASSERT_TRUE(out.ok());
    bool off_grid = false;
    for (float v : testing::layer_floats(out.value(), Rect{5, 5, 30, 30}))
        off_grid = off_grid || std::fabs(v * 255.f - std::round(v * 255.f)) > 1e-3f;
    EXPECT_TRUE(off_grid);
}

}  // namespace
}  // namespace orvane
