/*
 * Runs Wind, Tiles, Diffuse and Trace Contour through the engine on small pictures whose outcome
 * can be worked out by hand. Ramps, a single bright column, flat colour and a brightness step
 * isolate one rule at a time, while generated pictures cover repeatability and range checks.
 * Several filters draw pseudo-random numbers, so running the same call twice must give the same
 * pixels. Each test builds its own tile map and passes the document size separately, which is what
 * decides the pixels a filter may fill.
 */
#include "filters/first_engine/stylize_cells.h"
#include "filters/first_engine/wind.h"

#include <gtest/gtest.h>

#include <string>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

// Makes an opaque grey ramp with identical rows. With width 60, rising runs from 0 to 59/60 and
// falling from 59/60 to 0, so neighbours always differ and 1 is not reached.
TileMap grey_ramp(int32_t width, int32_t height, bool rising) {
    TileMap m;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const float v = float(rising ? x : width - 1 - x) / float(width);
            m.write_pixel(x, y, Rgba{v, v, v, 1.f});
        }
    return m;
}

TEST(WindTest, RepeatsItselfAndLeavesRisingRowsAlone) {
    const TileMap picture = testing::layer_of(testing::test_picture(90, 40, 5));
    for (float method : {0.f, 1.f, 2.f})
        for (float direction : {0.f, 1.f}) {
            SCOPED_TRACE(std::to_string(method) + " " + std::to_string(direction));
            const ParamMap params = {{"method", method}, {"direction", direction}};
            const TileMap once = run_engine("filter.stylize.wind", picture, nullptr, params, document(90, 40));
            // The random draws must depend on position and not on state left over from the
            // previous run, or the second picture would differ.
            EXPECT_TRUE(testing::same_pixels(once, run_engine("filter.stylize.wind", picture, nullptr, params, document(90, 40))));
            // Guards the line above: a filter that did nothing would repeat itself too.
            EXPECT_FALSE(testing::same_pixels(once, picture));
        }
    // From the left a row that only gets brighter has nothing to blow; Stagger from the
    // right finds its run (right to left) already sorted when brightness falls to the right.
    const TileMap rising = grey_ramp(60, 10, true), falling = grey_ramp(60, 10, false);
    // Stagger is left out because from the left its run takes in the first pixel of the next row,
    // which is darker than the end of a rising row and would be moved.
    for (float method : {0.f, 1.f})
        EXPECT_TRUE(testing::same_pixels(
            run_engine("filter.stylize.wind", rising, nullptr, {{"method", method}, {"direction", 1.f}}, document(60, 10)),
            rising));
    EXPECT_TRUE(testing::same_pixels(
        run_engine("filter.stylize.wind", falling, nullptr, {{"method", 2.f}, {"direction", 0.f}}, document(60, 10)), falling));
}

TEST(WindTest, ABrightPixelTrailsOnlyDownwind) {
    TileMap tiles;
    // One white column on black gives every row the same single source, so any light found
    // elsewhere must have come from x = 30.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 80; ++x) tiles.write_pixel(x, y, x == 30 ? Rgba{1, 1, 1, 1} : Rgba{0, 0, 0, 1});
    for (float method : {0.f, 1.f}) {
        const TileMap out =
            run_engine("filter.stylize.wind", tiles, nullptr, {{"method", method}, {"direction", 1.f}}, document(80, 64));
        size_t trailed = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 80; ++x) {
                // The source column itself counts as upwind: wind from the left may change only
                // what lies to its right.
                if (x <= 30) {
                    ASSERT_EQ(out.read_pixel(x, y), tiles.read_pixel(x, y)) << x << ", " << y;
                } else {
                    // Streaks start by chance, so a given row may have none; the test asks just
                    // for some light over the 64 rows.
                    trailed += out.read_pixel(x, y).r > 0.f ? 1 : 0;
                }
            }
        EXPECT_GT(trailed, 0u) << method;
    }
}

TEST(TilesTest, OneTileCountCutsTwoTilesWithTwoPixelGaps) {
    // Offset 0 (below the dialog's range) keeps the tiles in place.
    const TileMap tiles = testing::layer_of(testing::test_picture(300, 200, 3));
    OpContext context = document(300, 200);
    // Fill 0 paints the gaps with the background, and pure green makes them easy to tell from the
    // picture.
    context.background = Rgb{0.f, 1.f, 0.f};
    const TileMap out = run_engine("filter.stylize.tiles", tiles, nullptr, {{"count", 1.f}, {"offset", 0.f}, {"fill", 0.f}}, context);
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            // The tile size is the short side over the count, 200 / 1 = 200. The first tile covers
            // x 0 to 197 and leaves 198 and 199 open; the second is cut by the document at 300
            // before its own gap begins. The one row of tiles stops at 198.
            const bool gap = (x >= 198 && x < 200) || y >= 198;
            ASSERT_EQ(out.read_pixel(x, y), gap ? (Rgba{0.f, 1.f, 0.f, 1.f}) : tiles.read_pixel(x, y)) << x << ", " << y;
        }
}

TEST(TilesTest, FillsAndPixelsBeyondTheDocument) {
    // Shifted ten pixels left, the picture has columns −10 to −1 outside the document.
    TileMap tiles = testing::layer_of(testing::test_picture(100, 60, 8), -10, 0);
    tiles.write_pixel(99, 59, Rgba{0.2f, 0.4f, 0.6f, 0.5f});
    const TileMap inverse = run_engine("filter.stylize.tiles", tiles, nullptr, {{"count", 3.f}, {"offset", 30.f}, {"fill", 2.f}},
                                       document(90, 60));
    // The last pixel sits in a gap of the inverse image: straight colour inverted, alpha kept.
    const Rgba p = inverse.read_pixel(89, 59);
    EXPECT_EQ(inverse.read_pixel(-5, 5).a, 0.f);  // beyond the document: not kept
    // With no offset key the tiles stay in place. The size is 60 / 3 = 20, so the last row of
    // tiles ends at 58 and y = 59 is a gap, where fill 3 shows the source pixel.
    const TileMap unaltered = run_engine("filter.stylize.tiles", tiles, nullptr, {{"count", 3.f}, {"fill", 3.f}}, document(90, 60));
    EXPECT_EQ(unaltered.read_pixel(89, 59), tiles.read_pixel(89, 59));
    EXPECT_NEAR(p.a, tiles.read_pixel(89, 59).a, 1e-6f);
    // The shifts are drawn at random, yet a second run has to place each tile where the first did.
    EXPECT_TRUE(testing::same_pixels(
        inverse, run_engine("filter.stylize.tiles", tiles, nullptr, {{"count", 3.f}, {"offset", 30.f}, {"fill", 2.f}}, document(90, 60))));
}

TEST(DiffuseTest, FlatColourStaysAndDarkenTakesTheMinimum) {
    TileMap flat;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) flat.write_pixel(x, y, Rgba{0.3f, 0.5f, 0.7f, 1.f});
    // These modes pick a neighbour or take the lower or higher channel, so equal neighbours give
    // back the same value. Mode 3 is not listed since it sums weighted neighbours instead.
    for (float mode : {0.f, 1.f, 2.f})
        EXPECT_TRUE(testing::same_pixels(run_engine("filter.stylize.diffuse", flat, nullptr, {{"mode", mode}}, document(40, 30)), flat));
    const TileMap picture = testing::layer_of(testing::test_picture(40, 30, 4));
    const TileMap darker = run_engine("filter.stylize.diffuse", picture, nullptr, {{"mode", 1.f}}, document(40, 30));
    const TileMap lighter = run_engine("filter.stylize.diffuse", picture, nullptr, {{"mode", 2.f}}, document(40, 30));
    // The pixel takes part in its own minimum or maximum, so no channel can move the wrong way.
    // That holds per channel only where alpha is equal; with unequal alpha a whole pixel is
    // swapped in by luma.
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            ASSERT_LE(darker.read_pixel(x, y).r, picture.read_pixel(x, y).r);
            ASSERT_GE(lighter.read_pixel(x, y).g, picture.read_pixel(x, y).g);
        }
    // An empty map reads mode as 0, the random neighbour, which must still repeat.
    EXPECT_TRUE(testing::same_pixels(run_engine("filter.stylize.diffuse", picture, nullptr, {}, document(40, 30)),
                                     run_engine("filter.stylize.diffuse", picture, nullptr, {}, document(40, 30))));
    EXPECT_FALSE(testing::same_pixels(run_engine("filter.stylize.diffuse", picture, nullptr, {{"mode", 3.f}}, document(40, 30)),
                                      picture));
}

TEST(TraceContourTest, LevelZeroTurnsOpaqueAreasWhiteAndTheSidesOfAStepAreMarked) {
    TileMap tiles = testing::layer_of(testing::test_picture(30, 20, 2));
    // A clear pixel that still carries colour: it must stay clear and not turn white like the
    // rest.
    tiles.write_pixel(4, 4, Rgba{0.5f, 0.5f, 0.5f, 0.f});
    // No value lies below level 0, so there is no contour to draw and each opaque pixel becomes
    // white.
    const TileMap white = run_engine("filter.stylize.trace_contour", tiles, nullptr, {{"level", 0.f}, {"edge", 1.f}}, document(30, 20));
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x) {
            if (x == 4 && y == 4) continue;
            ASSERT_EQ(white.read_pixel(x, y), (Rgba{1.f, 1.f, 1.f, 1.f})) << x << ", " << y;
        }
    EXPECT_EQ(white.read_pixel(4, 4).a, 0.f);
    // A step from level 100 to 150 at x = 10: Upper marks x = 10, Lower marks x = 9.
    TileMap step;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            // Dividing by 255 puts both sides on whole levels, so they come back as exactly 100
            // and 150 when compared with level 128.
            const float v = (x < 10 ? 100.f : 150.f) / 255.f;
            step.write_pixel(x, y, Rgba{v, v, v, 1.f});
        }
    const TileMap upper = run_engine("filter.stylize.trace_contour", step, nullptr, {{"level", 128.f}, {"edge", 1.f}}, document(20, 10));
    const TileMap lower = run_engine("filter.stylize.trace_contour", step, nullptr, {{"level", 128.f}, {"edge", 0.f}}, document(20, 10));
    // One row is enough, as the rows are identical and vertical neighbours never cross the level.
    // A marked channel becomes 0 and the others 1.
    for (int32_t x = 0; x < 20; ++x) {
        EXPECT_EQ(upper.read_pixel(x, 5).r, x == 10 ? 0.f : 1.f) << x;
        EXPECT_EQ(lower.read_pixel(x, 5).r, x == 9 ? 0.f : 1.f) << x;
    }
}

}  // namespace
}  // namespace orvane
