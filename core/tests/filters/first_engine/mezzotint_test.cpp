#include "filters/first_engine/mezzotint.h"

#include <gtest/gtest.h>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

TileMap flat_block(int32_t x0, int32_t y0, int32_t width, int32_t height, Rgba colour) {
    TileMap m;
    for (int32_t y = y0; y < y0 + height; ++y)
        for (int32_t x = x0; x < x0 + width; ++x) m.write_pixel(x, y, colour);
    return m;
}

TEST(MezzotintTest, TheScreenBelongsToTheDocumentNotTheLayer) {
    const Rgba grey{0.45f, 0.45f, 0.45f, 1.f};
    const TileMap left = flat_block(0, 0, 300, 100, grey), right = flat_block(200, 40, 300, 100, grey);
    for (float type : {0.f, 4.f, 8.f}) {
        SCOPED_TRACE(type);
        const TileMap a = run_engine("filter.pixelate.mezzotint", left, nullptr, {{"type", type}}, document(600, 200));
        const TileMap b = run_engine("filter.pixelate.mezzotint", right, nullptr, {{"type", type}}, document(600, 200));
        EXPECT_TRUE(testing::same_pixels(
            a, run_engine("filter.pixelate.mezzotint", left, nullptr, {{"type", type}}, document(600, 200))));
        size_t ones = 0;
        for (int32_t y = 40; y < 100; ++y)
            for (int32_t x = 200; x < 300; ++x) {
                const Rgba p = a.read_pixel(x, y);
                ASSERT_EQ(p, b.read_pixel(x, y)) << x << ", " << y;
                ASSERT_TRUE(p.r == 0.f || p.r == 1.f);
                ones += p.r == 1.f ? 1 : 0;
            }
        EXPECT_GT(ones, 0u);
        EXPECT_LT(ones, 6000u);
    }
}

TEST(MezzotintTest, ToneCurvesSelectionAndTransparency) {
    TileMap tiles = flat_block(0, 0, 64, 64, Rgba{0.f, 0.f, 0.f, 1.f});
    tiles.write_pixel(5, 5, Rgba{0.3f, 0.6f, 0.9f, 0.f});
    // Long Lines keeps black black; Fine Dots turns some of it on; transparent pixels stay.
    const TileMap long_lines = run_engine("filter.pixelate.mezzotint", tiles, nullptr, {{"type", 5.f}}, document(64, 64));
    const TileMap fine = run_engine("filter.pixelate.mezzotint", tiles, nullptr, {}, document(64, 64));
    size_t lit = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            if (x == 5 && y == 5) continue;
            ASSERT_EQ(long_lines.read_pixel(x, y), (Rgba{0.f, 0.f, 0.f, 1.f}));
            lit += fine.read_pixel(x, y).r == 1.f ? 1 : 0;
        }
    EXPECT_GT(lit, 300u);
    EXPECT_EQ(fine.read_pixel(5, 5), (Rgba{0.3f, 0.6f, 0.9f, 0.f}));
    // Beyond the last type acts as the last; half a selection goes halfway.
    EXPECT_TRUE(testing::same_pixels(run_engine("filter.pixelate.mezzotint", tiles, nullptr, {{"type", 40.f}}, document(64, 64)),
                                     run_engine("filter.pixelate.mezzotint", tiles, nullptr, {{"type", 9.f}}, document(64, 64))));
    MaskTiles half;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) half.write_value(x, y, 0.5f);
    const TileMap halfway = run_engine("filter.pixelate.mezzotint", tiles, &half, {}, document(64, 64));
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            if (x == 5 && y == 5) continue;
            ASSERT_EQ(halfway.read_pixel(x, y).r, fine.read_pixel(x, y).r * 0.5f);
        }
}

TEST(MezzotintTest, TheEqualisationIsARunningShareThatEndsAtOne) {
    const std::array<float, 1024> cdf = mezzotint_equalisation(3);
    for (size_t i = 1; i < cdf.size(); ++i) ASSERT_GE(cdf[i], cdf[i - 1]);
    EXPECT_NEAR(cdf[1023], 1.f, 1e-5f);
    EXPECT_GE(mezzotint_screen(3, -7, 12), 0.f);
    EXPECT_LT(mezzotint_screen(3, -7, 12), 1.f);
}

}  // namespace
}  // namespace orvane
