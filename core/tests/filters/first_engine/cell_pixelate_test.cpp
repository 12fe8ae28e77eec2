/*
 * Checks the two cell filters, crystallize and pointillize, by properties that need no outside
 * reference. The dot fraction and the cell colour are tested by direct calls; the rest goes
 * through run_engine on whole layers and looks at flat colour, repeatability, transparency and
 * background. The direct colour test builds its own premultiplied buffer with an offset rectangle,
 * so it also covers the step from document to buffer coordinates.
 */
#include "filters/first_engine/cell_pixelate.h"

#include <gtest/gtest.h>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

TEST(CellPixelateTest, TheDotFractionFollowsItsPoints) {
    // Values between two points are interpolated: 4.5 lies halfway between 0.36 at 4 and 0.40 at
    // 5, giving 0.38, and 13.5 halfway between 0.43 at 12 and 0.46 at 15, giving 0.445. The table
    // jumps at 4, from 0.43 just below it to 0.36, so 3.5 and 4 guard both sides.
    const std::pair<float, float> cases[] = {{3.f, 0.43f},  {3.5f, 0.43f}, {4.f, 0.36f},   {4.5f, 0.38f}, {5.f, 0.40f},
                                             {7.f, 0.415f}, {10.f, 0.43f}, {13.5f, 0.445f}, {20.f, 0.48f}, {300.f, 0.48f}};
    for (const auto& [cell, fraction] : cases) EXPECT_NEAR(pointillize_dot_fraction(cell), fraction, 1e-6f) << cell;
}

TEST(CellPixelateTest, SmallCellsActAsThreeAndAnEmptyMapToo) {
    const TileMap tiles = testing::layer_of(testing::test_picture(70, 50, 7));
    for (std::string_view id : {"filter.pixelate.crystallize", "filter.pixelate.pointillize"}) {
        SCOPED_TRACE(std::string(id));
        const TileMap three = run_engine(id, tiles, nullptr, {{"cell", 3.f}}, document(70, 50));
        EXPECT_TRUE(testing::same_pixels(run_engine(id, tiles, nullptr, {}, document(70, 50)), three));
        EXPECT_TRUE(testing::same_pixels(run_engine(id, tiles, nullptr, {{"cell", 1.f}}, document(70, 50)), three));
        // Without this check a filter that returned its input untouched would pass the two
        // comparisons above.
        EXPECT_FALSE(testing::same_pixels(three, tiles));
    }
}

TEST(CellPixelateTest, CrystallizeKeepsAFlatColourAndRepeatsItself) {
    TileMap flat;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x) flat.write_pixel(x, y, Rgba{0.3f, 0.5f, 0.7f, 1.f});
    const TileMap out = run_engine("filter.pixelate.crystallize", flat, nullptr, {{"cell", 12.f}}, document(80, 60));
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            const Rgba p = out.read_pixel(x, y);
            ASSERT_NEAR(p.r, 0.3f, 1e-6f);
            ASSERT_NEAR(p.b, 0.7f, 1e-6f);
        }
    const TileMap picture = testing::layer_of(testing::test_picture(80, 60, 2));
    // Seeds must depend on the grid position alone; random state carried from one run to the next
    // would make these two results differ.
    EXPECT_TRUE(testing::same_pixels(
        run_engine("filter.pixelate.crystallize", picture, nullptr, {{"cell", 9.f}}, document(80, 60)),
        run_engine("filter.pixelate.crystallize", picture, nullptr, {{"cell", 9.f}}, document(80, 60))));
}

TEST(CellPixelateTest, PointillizeKeepsTransparencyMakesTheRestOpaqueAndShowsTheBackground) {
    TileMap tiles;
    // Columns 0 to 39 are left unwritten and read as a fully clear pixel; the rest has alpha 0.5,
    // so that opaque output there proves the alpha was replaced.
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x)
            if (x >= 40) tiles.write_pixel(x, y, Rgba{0.1f, 0.2f, 0.9f, 0.5f});
    OpContext context = document(80, 60);
    context.background = Rgb{1.f, 1.f, 0.f};
    const TileMap out = run_engine("filter.pixelate.pointillize", tiles, nullptr, {{"cell", 12.f}}, context);
    size_t background = 0;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            const Rgba p = out.read_pixel(x, y);
            if (x < 40) {
                ASSERT_EQ(p, (Rgba{})) << x << ", " << y;
                continue;
            }
            ASSERT_EQ(p.a, 1.f) << x << ", " << y;
            // Exact equality counts only pixels that are wholly background. The dots have radius
            // 0.43 · 12 = 5.16, so gaps remain among the 2400 pixels of the right half.
            background += p == Rgba{1.f, 1.f, 0.f, 1.f} ? 1 : 0;
        }
    EXPECT_GT(background, 100u);
}

TEST(CellPixelateTest, APointillizeDotHasOneColour) {
    std::vector<float> buffer(16 * 16 * 4, 0.f);
    // The buffer is premultiplied: 0.25 red at alpha 0.5 stands for a straight red of 0.5, the
    // value the jitter is added to.
    for (size_t i = 0; i < buffer.size(); i += 4) buffer[i] = 0.25f, buffer[i + 1] = 0.5f, buffer[i + 2] = 0.5f, buffer[i + 3] = 0.5f;
    const CellColourContext c{buffer, Rect{100, 100, 16, 16}, true, 4.f, Rgb{1.f, 1.f, 1.f}};
    // Both distances lie within the dot radius 4. The jitter comes from the seed position, so the
    // distance must not alter the colour.
    const std::array<float, 4> a = pixelate_cell_color(c, 105.f, 107.f, 1.f), b = pixelate_cell_color(c, 105.f, 107.f, 3.9f);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[3], 1.f);
    EXPECT_NEAR(a[0], 0.5f, 66.f / 255.f + 1e-6f);  // the straight colour, jittered by at most 66 levels
    EXPECT_EQ(pixelate_cell_color(c, 105.f, 107.f, 4.5f), (std::array<float, 4>{1.f, 1.f, 1.f, 1.f}));
    // Crystallize takes the buffer's premultiplied pixel as it is.
    const CellColourContext crystal{buffer, Rect{100, 100, 16, 16}, false, 0.f, Rgb{}};
    // The seed (90, 300) lies outside the rectangle and is clamped to its nearest pixel. The
    // distance 9 has no effect, as crystallize has no dots.
    EXPECT_EQ(pixelate_cell_color(crystal, 90.f, 300.f, 9.f), (std::array<float, 4>{0.25f, 0.5f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace orvane
