// Mosaic Tiles and Stained Glass: their pitches and border values, the flat-colour
// grout, the last row in the line colour, the grid they keep, W alone changing.
#include <gtest/gtest.h>

#include <cmath>

#include "gallery/gallery_test_setup.h"
#include "gallery/texture/mosaic_tiles.h"
#include "gallery/texture/stained_glass.h"
#include "gallery/texture/texture_test_fixtures.h"

namespace orvane {
namespace {

// In these samples the pitch is 2a + 2 up to size 40 (2 gives 6, 10 gives 22, 40 gives 82). From
// 41 on it grows faster: 88 where that rule would give 84, and 816 at 50.
TEST(StainedGlass, PitchJitterAndBorderValues) {
    const std::tuple<int32_t, int32_t, int32_t> grid[] = {{2, 6, 1}, {10, 22, 6}, {40, 82, 26}, {41, 88, 28}, {50, 816, 261}};
    for (auto [a, pitch, jitter] : grid) {
        EXPECT_EQ(stained_glass_grid(a).pitch, pitch) << a;
        EXPECT_EQ(stained_glass_grid(a).jitter, jitter) << a;
    }
    // The width does not follow one straight line: border 7 gives 2.283, 8 gives 2.85 and 20 gives
    // 10.28, so the values on both sides of a change of rule are pinned.
    EXPECT_FLOAT_EQ(stained_glass_border_width(1), 0.53f);
    EXPECT_FLOAT_EQ(stained_glass_border_width(7), 3.5f - 1.217f);
    EXPECT_FLOAT_EQ(stained_glass_border_width(8), 4.f - 1.15f);
    EXPECT_FLOAT_EQ(stained_glass_border_width(20), 20.f - 9.72f);
    // The cap is the largest share of a pixel one neighbour may take. It reaches 1 at border 3, so
    // only borders 1 and 2 keep a line from covering a pixel fully.
    EXPECT_FLOAT_EQ(stained_glass_border_cap(1), 0.51f);
    EXPECT_FLOAT_EQ(stained_glass_border_cap(2), 0.83f);
    EXPECT_FLOAT_EQ(stained_glass_border_cap(3), 1.f);
}

TEST(StainedGlass, GridAlphaLastRowAndOutsideW) {
    // The work rect lies inside the buffer with a margin on all four sides, so a write outside it
    // shows up in the comparison with the input.
    const Rect buffer{0, 0, 64, 48}, work{4, 3, 52, 40};
    const std::vector<float> in = testing::dense_pixels(testing::gallery_test_picture(64, 48), buffer);
    const Rgb fg{0.2f, 0.4f, 0.6f};
    for (int32_t border : {1, 4, 9}) {
        const std::vector<float> out = apply_stained_glass(GalleryBuffer{in, buffer}, work, 6, border, 3.f, fg);
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                const size_t i = 4 * size_t(y * 64 + x);
                const bool inside = x >= work.x && x < work.x + work.width && y >= work.y && y < work.y + work.height;
                if (!inside) {
                    // Exact equality: pixels outside the work rect must be copied through, not
                    // converted to levels and back.
                    for (int c = 0; c < 4; ++c) ASSERT_EQ(out[i + size_t(c)], in[i + size_t(c)]);
                    continue;
                }
                const float a = in[i + 3];
                ASSERT_EQ(out[i + 3], a);
                // Clear pixels must come out as four zeros. They are also left out of the checks
                // below, which divide by alpha.
                if (!(a > 0.f)) {
                    for (int c = 0; c < 4; ++c) ASSERT_EQ(out[i + size_t(c)], 0.f);
                    continue;
                }
                for (int c = 0; c < 3; ++c) {
                    const float level = out[i + size_t(c)] / a * 255.f;
                    // The result is stored premultiplied, so dividing by alpha brings back a whole
                    // level only up to float error, hence the small tolerance.
                    ASSERT_NEAR(level, std::round(level), 2e-3f);
                }
                // The bottom row of the work rect, y = 42, shows the line colour at every border
                // width, so its value can be worked out without knowing the cells.
                if (y == work.y + work.height - 1) {
                    // The line colour (51, 102, 153) under the final stretch: s = (1.25 × 153 − 32) / 153.
                    const float s = (1.25f * 153.f - 32.f) / 153.f;
                    // The factor comes from the strongest channel, 153: (191.25 − 32) / 153 ≈
                    // 1.041. Red is then 51 × 1.041 ≈ 53.08, and adding 0.499 and flooring gives
                    // 53.
                    ASSERT_NEAR(out[i] / a * 255.f, std::floor(51.f * s + 0.499f), 2e-3f) << border << " " << x;
                }
            }
    }
}

TEST(StainedGlass, BorderOneNeverFullyOpaque) {
    // One white picture, black lines: with border 1 each neighbour takes at most 0.51 of
    // a pixel, so no inner pixel reaches black (where three cells meet it comes close).
    const Rect r{0, 0, 80, 80};
    const std::vector<float> white = testing::flat_pixels(80, 80, 1.f, 1.f, 1.f, 1.f);
    const std::vector<float> out = apply_stained_glass(GalleryBuffer{white, r}, r, 8, 1, 0.f, {0.f, 0.f, 0.f});
    float darkest = 255.f;
    // The outer pixels are skipped because the bottom row is drawn in the line colour, black here,
    // and would pull the minimum to 0. Red alone is enough, since the picture and the lines are
    // both grey and alpha is 1.
    for (int32_t y = 3; y < 76; ++y)
        for (int32_t x = 3; x < 77; ++x) darkest = std::min(darkest, out[4 * size_t(y * 80 + x)] * 255.f);
    EXPECT_GT(darkest, 0.f);
    // The upper limit makes sure that lines were drawn at all; an untouched white picture would
    // give 255.
    EXPECT_LT(darkest, 200.f);
}

TEST(MosaicTiles, PitchAndGroutOnAFlatColour) {
    // The pitch is tile size plus grout up to size 49 (49 + 4 = 53). At 50 it gains one more
    // pixel, 55 and not 54.
    EXPECT_EQ(mosaic_tile_pitch(12, 4), 16);
    EXPECT_EQ(mosaic_tile_pitch(49, 4), 53);
    EXPECT_EQ(mosaic_tile_pitch(50, 4), 55);
    EXPECT_EQ(grout_wobble(0, 16, 0x1234u, 0.f), 0.f);
    const Rect r{0, 0, 96, 80};
    const std::vector<float> flat = testing::flat_pixels(96, 80, 0.8f, 0.4f, 0.2f, 1.f);
    const std::vector<uint8_t> mask = mosaic_grout_mask(96, 80, 12, 4);
    size_t grout = 0;
    // Summing the mask counts the grout pixels, as each grout pixel adds 1.
    for (uint8_t m : mask) grout += m;
    EXPECT_GT(grout, mask.size() / 8);
    // Five pixels in sixteen on both axes cover 1 − (11/16)² ≈ 0.53 of the area, which sits
    // between the two loose bounds.
    EXPECT_LT(grout, mask.size() * 7 / 10);  // lines of 5 pixels every 16
    for (float lighten : {0.f, 10.f}) {
        const std::vector<float> out = apply_mosaic_tiles(GalleryBuffer{flat, r}, r, 12, 4, lighten);
        int tile_kept = 0, tiles = 0;
        // The outermost pixels are left out so that the 3 × 3 neighbourhoods read below stay
        // inside the mask.
        for (int32_t y = 1; y < 79; ++y)
            for (int32_t x = 1; x < 95; ++x) {
                const size_t i = size_t(y * 96 + x);
                const float v = std::round(out[4 * i] * 255.f);
                // A pixel counts as plain tile only if none of its nine neighbours, itself
                // included, is grout. It counts as inner grout only if all nine are. Pixels on the
                // boundary, where shading may mix the two, are tested by neither rule.
                bool near_grout = false;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) near_grout |= mask[size_t((y + dy) * 96 + x + dx)] != 0;
                if (!near_grout) {
                    ++tiles;
                    // 204 is the red level of the flat colour, 0.8 × 255, so a tile away from the
                    // grout must keep its colour exactly.
                    tile_kept += v == 204.f;
                }
                bool inside_grout = true;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) inside_grout &= mask[size_t((y + dy) * 96 + x + dx)] != 0;
                // Sunk by ceil(0.6 × 204) with lighten 0, hardly at all with lighten 10.
                if (inside_grout) {
                    // With lighten 0 the drop is ceil(122.4) = 123, leaving 81. With lighten 10 it
                    // is scaled by 1 − 204/255 = 0.2, so ceil(24.48) = 25 and 179 remains.
                    EXPECT_EQ(v, lighten == 0.f ? 81.f : 204.f - std::ceil((1.f - 204.f / 255.f) * 204.f * 0.6f)) << x << "," << y;
                }
            }
        EXPECT_EQ(tile_kept, tiles) << lighten;
    }
}

TEST(MosaicTiles, OnlyWChangesAndTheGridHolds) {
    const Rect buffer{0, 0, 70, 60}, work{5, 6, 50, 40};
    const std::vector<float> in = testing::dense_pixels(testing::gallery_test_picture(70, 60), buffer);
    const std::vector<float> out = apply_mosaic_tiles(GalleryBuffer{in, buffer}, work, 9, 3, 4.f);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 70; ++x) {
            const size_t i = 4 * size_t(y * 70 + x);
            // The same bounds as the work rect: x from 5 to 54 and y from 6 to 45.
            const bool inside = x >= 5 && x < 55 && y >= 6 && y < 46;
            if (!inside) {
                for (int c = 0; c < 4; ++c) ASSERT_EQ(out[i + size_t(c)], in[i + size_t(c)]);
                continue;
            }
            const float a = in[i + 3];
            ASSERT_EQ(out[i + 3], a);
            // Under zero alpha there is no straight level to check, and the division would give
            // NaN or infinity.
            if (!(a > 0.f)) continue;
            for (int c = 0; c < 3; ++c) {
                const float level = out[i + size_t(c)] / a * 255.f;
                ASSERT_NEAR(level, std::round(level), 2e-3f);
            }
        }
}

}  // namespace
}  // namespace orvane
