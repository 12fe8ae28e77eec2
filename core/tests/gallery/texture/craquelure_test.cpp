// Craquelure: the whole-crack spacings, depth 0, the main lines' rows, and the grid,
// alpha and clear pixels of the shaded result.
#include <gtest/gtest.h>

#include <cmath>

#include "gallery/gallery_test_setup.h"
#include "gallery/texture/craquelure.h"
#include "gallery/texture/texture_test_fixtures.h"

namespace orvane {
namespace {

// Runs the crack mask and the shading that uses it on pictures small enough to check pixel by
// pixel. The mask tests count set pixels and look along chosen rows. The shading tests hand a
// premultiplied buffer, its rectangle and a work rectangle to the filter, then compare the result
// with a worked value or with the input. Checks divide by alpha only after clear pixels have been
// skipped.
TEST(Craquelure, SmallSpacingSinksEveryPixelAndDepthZeroKeepsAFlatArea) {
    const Rect r{0, 0, 30, 20};
    const std::vector<float> flat = testing::flat_pixels(30, 20, 200.f / 255.f, 100.f / 255.f, 0.f, 1.f);
    for (int32_t spacing : {2, 3}) {
        const std::vector<uint8_t> mask = craquelure_mask(30, 20, spacing);
        EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), 600) << spacing;
        // 200 − ceil((1 − 200 × 2 / 2550) × 200 × 5 / 10) = 200 − 85 = 115, hue kept.
        const std::vector<float> out = apply_craquelure(GalleryBuffer{flat, r}, r, spacing, 5.f, 2.f);
        for (size_t i = 0; i < out.size(); i += 4) {
            ASSERT_NEAR(out[i] * 255.f, 115.f, 1e-3f);
            ASSERT_NEAR(out[i + 1] * 255.f, 57.f, 1e-3f);  // 100 × 115 / 200, rounded the HSV way
            ASSERT_EQ(out[i + 2], 0.f);
        }
    }
    // Depth is a factor of the darkening, so at 0 nothing is subtracted, whatever the mask holds.
    const std::vector<float> kept = apply_craquelure(GalleryBuffer{flat, r}, r, 15, 0.f, 4.f);
    // The value stays; the other channels only move by the HSV steps of the recolouring.
    for (size_t i = 0; i < kept.size(); i += 4) {
        ASSERT_NEAR(kept[i], flat[i], 1e-6f);
        ASSERT_NEAR(kept[i + 1], flat[i + 1], 1.5f / 255.f);
    }
}

TEST(Craquelure, MainLinesRunAtTwoPlusMultiplesOfTheSpacing) {
    const int32_t w = 240, h = 180, spacing = 30;
    const std::vector<uint8_t> mask = craquelure_mask(w, h, spacing);
    // With spacing 30 and height 180 the rows are 2, 32, 62, 92, 122 and 152; one set pixel in a
    // row is enough.
    for (int32_t row = 2; row < h; row += spacing) {
        int32_t set = 0;
        for (int32_t x = 0; x < w; ++x) set += mask[size_t(row) * size_t(w) + size_t(x)];
        EXPECT_GT(set, 0) << row;
    }
    // A second call must give the same mask, so any randomness has to follow from the arguments.
    EXPECT_EQ(craquelure_mask(w, h, spacing), mask);
    const size_t cracks = size_t(std::count(mask.begin(), mask.end(), 1));
    // Of 43200 pixels, more than 864 and fewer than 21600 may be cracks.
    EXPECT_GT(cracks, mask.size() / 50);
    EXPECT_LT(cracks, mask.size() / 2);
}

TEST(Craquelure, KeepsTheGridAlphaAndWhatLiesOutsideW) {
    const Rect buffer{0, 0, 80, 64}, work{6, 4, 60, 50};
    const std::vector<float> in = testing::dense_pixels(testing::gallery_test_picture(80, 64), buffer);
    const std::vector<float> out = apply_craquelure(GalleryBuffer{in, buffer}, work, 12, 6.f, 3.f);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            const size_t i = 4 * size_t(y * 80 + x);
            const bool inside = x >= 6 && x < 66 && y >= 4 && y < 54;
            // Outside the work rectangle the floats must be bit copies in value, so no rounding to
            // byte levels may happen there.
            if (!inside) {
                for (int c = 0; c < 4; ++c) ASSERT_EQ(out[i + size_t(c)], in[i + size_t(c)]);
                continue;
            }
            const float a = in[i + 3];
            ASSERT_EQ(out[i + 3], a);
            if (!(a > 0.f)) {
                for (int c = 0; c < 4; ++c) ASSERT_EQ(out[i + size_t(c)], 0.f);
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const float level = out[i + size_t(c)] / a * 255.f;
                ASSERT_NEAR(level, std::round(level), 2e-3f);
            }
        }
}

}  // namespace
}  // namespace orvane
