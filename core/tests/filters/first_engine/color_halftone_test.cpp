/*
 * Tests the halftone filter at three levels: the rounding of the radius, the closed form for a
 * disc cut by a corner, and whole layers run through the engine. The geometry is compared with
 * known fractions of a disc and with a numeric sum. The layer tests use regions far enough from
 * colour borders that the dots there can be predicted exactly.
 */
#include "filters/first_engine/color_halftone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

TEST(ColorHalftoneTest, TheRadiusIsAWholeNumberFromFourTo127) {
    EXPECT_EQ(halftone_max_radius({{"radius", 4.4f}}), 4);
    // The radius is rounded to the nearest whole number, so 4.4 gives 4 and 4.6 gives 5. A missing
    // radius counts as 0 and is raised to 4.
    EXPECT_EQ(halftone_max_radius({{"radius", 4.6f}}), 5);
    EXPECT_EQ(halftone_max_radius({}), 4);
    EXPECT_EQ(halftone_max_radius({{"radius", 900.f}}), 127);
}

TEST(ColorHalftoneTest, DiscCornerAreasMatchTheirGeometry) {
    const double r = 3.0, pi = std::numbers::pi;
    EXPECT_NEAR(disc_corner_area(r, r, r), pi * r * r, 1e-12);
    EXPECT_NEAR(disc_corner_area(r, 0, 0), pi * r * r / 4, 1e-12);
    EXPECT_NEAR(disc_corner_area(r, 0, 10), pi * r * r / 2, 1e-12);
    EXPECT_NEAR(disc_corner_area(r, 10, 0), pi * r * r / 2, 1e-12);
    // With b = −r the cut only touches the disc at one point, so the result must be exactly 0, not
    // merely close to it.
    EXPECT_EQ(disc_corner_area(r, -3, 2), 0.0);
    // A unit square inside the disc, and a general corner against a fine grid count.
    const auto square = [&](double x0, double y0) {
        // Four corner areas give a unit square: the corner at its far end, less the strips to the
        // left and below, plus the part that was taken away twice.
        return disc_corner_area(r, x0 + 1, y0 + 1) - disc_corner_area(r, x0, y0 + 1) - disc_corner_area(r, x0 + 1, y0) +
               disc_corner_area(r, x0, y0);
    };
    // The square's farthest corner, (1.2, −0.7), is about 1.39 from the centre and thus well
    // inside radius 3, so all of it is covered.
    EXPECT_NEAR(square(0.2, -0.7), 1.0, 1e-12);
    // General corners against a fine midpoint sum of the chord lengths.
    for (const auto& [b, c] : {std::pair{1.3, -0.8}, std::pair{-2.1, 2.5}, std::pair{2.9, -2.6}, std::pair{0.4, 1.7}}) {
        double sum = 0;
        const int n = 400000;
        const double step = (std::min(b, r) + r) / n;
        for (int i = 0; i < n; ++i) {
            // Midpoints stay strictly between −r and min(b, r), so the root below is never taken
            // of a negative number.
            const double x = -r + (i + 0.5) * step;
            const double s = std::sqrt(r * r - x * x);
            sum += std::max(0.0, std::min(s, c) + s) * step;
        }
        EXPECT_NEAR(disc_corner_area(r, b, c), sum, 1e-6) << b << ", " << c;
    }
}

TEST(ColorHalftoneTest, WhiteHasNoDotsBlackIsCoveredAndTransparencyStays) {
    TileMap tiles;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 160; ++x) {
            if (x < 40) tiles.write_pixel(x, y, Rgba{1.f, 1.f, 1.f, 1.f});
            else if (x < 120) tiles.write_pixel(x, y, Rgba{0.f, 0.f, 0.f, 0.5f});
        }
    const TileMap out = run_engine("filter.pixelate.color_halftone", tiles, nullptr,
                                   {{"radius", 8.f}, {"angle1", 108.f}, {"angle2", 162.f}, {"angle3", 90.f}},
                                   document(160, 40));
    size_t covered = 0;
    for (int32_t y = 0; y < 40; ++y) {
        // The limit 24 is 40 − 8 − 8: a dot reaching these pixels is centred within 8 of them, and
        // its averaging box extends 8 further, still over white.
        for (int32_t x = 0; x < 24; ++x) ASSERT_EQ(out.read_pixel(x, y), (Rgba{1.f, 1.f, 1.f, 1.f})) << x << ", " << y;
        // Dots whose averaging box reaches no white fill their cells; only where four
        // dots meet (their centres rounded to whole pixels) a little light is left.
        for (int32_t x = 60; x < 100; ++x) {
            const Rgba p = out.read_pixel(x, y);
            ASSERT_EQ(p.a, 0.5f);
            // The 0.5 alpha does not weaken the ink, because the average uses straight colour;
            // black at half alpha still gives full dots.
            covered += p.r == 0.f && p.g == 0.f && p.b == 0.f ? 1 : 0;
        }
        for (int32_t x = 120; x < 160; ++x) ASSERT_EQ(out.read_pixel(x, y).a, 0.f);
    }
    EXPECT_GT(covered, 40u * 40u * 9 / 10);
}

TEST(ColorHalftoneTest, WorksInsideTheSelectionBoundsAndAnEmptyMapIsRadiusFour) {
    const TileMap tiles = testing::layer_of(testing::test_picture(100, 80, 3));
    MaskTiles selection;
    for (int32_t y = 10; y < 50; ++y)
        for (int32_t x = 20; x < 70; ++x) selection.write_value(x, y, 1.f);
    const TileMap out = run_engine("filter.pixelate.color_halftone", tiles, &selection, {{"radius", 6.f}}, document(100, 80));
    size_t changed = 0;
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            const bool inside = x >= 20 && x < 70 && y >= 10 && y < 50;
            // Pixels outside the selection must come back bit for bit. Inside it there are 50 · 40
            // = 2000 pixels, and more than half of them have to change.
            if (!inside) ASSERT_EQ(out.read_pixel(x, y), tiles.read_pixel(x, y));
            else changed += out.read_pixel(x, y) == tiles.read_pixel(x, y) ? 0 : 1;
        }
    EXPECT_GT(changed, 1000u);
    EXPECT_TRUE(testing::same_pixels(run_engine("filter.pixelate.color_halftone", tiles, nullptr, {}, document(100, 80)),
                                     run_engine("filter.pixelate.color_halftone", tiles, nullptr, {{"radius", 4.f}},
                                                document(100, 80))));
}

}  // namespace
}  // namespace orvane
