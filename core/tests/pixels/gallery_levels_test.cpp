/*
 * Pins the exact rounding, clamping and NaN handling of small level converters. Several grey
 * formulas stand side by side because they differ by less than one level, so swapping one for
 * another would change results. Inputs are RGBA pixels or flat lists of values, and comparisons
 * are mostly exact.
 */
#include "pixels/gallery_levels.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvane {
namespace {

TEST(GalleryLevels, GreyLevelsOfWhiteAndTransparentPixels) {
    // The second pixel has colour 0.4 but alpha 0, and its grey must come out as 0: alpha counts
    // before the channels are summed.
    const std::vector<float> px{1.f, 1.f, 1.f, 1.f, 0.4f, 0.4f, 0.4f, 0.f};
    EXPECT_EQ(grey_mean_333(px), (std::vector<float>{765.f * 0.333f, 0.f}));
    EXPECT_NEAR(grey_mean_333(px)[0], 254.745f, 1e-3f);
    EXPECT_EQ(grey_mean_ceil(px), (std::vector<float>{255.f, 0.f}));
    EXPECT_EQ(grey_mean_third(px), (std::vector<float>{255.f, 0.f}));
    EXPECT_EQ(grey_sum_85(px), (std::vector<float>{255.f, 0.f}));
    // A negative second argument reverses the scale: white gives 0 and the transparent pixel 1.
    EXPECT_EQ(neon_grey_level(px, -1.f), (std::vector<float>{0.f, 1.f}));
    EXPECT_EQ(neon_grey_level(px, 1.f), (std::vector<float>{1.f, 0.f}));
}

TEST(GalleryLevels, NotePaperMidGreyIsDarkAboveThreshold127) {
    // Level 128 in three channels gives 384 · 0.333 = 127.87, floored to 127. A pixel is dark only
    // strictly below the threshold, so 127 leaves it light and 128 makes it dark.
    const float g = 128.f / 255.f;
    const std::vector<float> px{g, g, g, 1.f};
    EXPECT_EQ(note_paper_dark_flags(px, 127), (std::vector<uint8_t>{0}));
    EXPECT_EQ(note_paper_dark_flags(px, 128), (std::vector<uint8_t>{1}));
    // A NaN channel counts as level 0: the others' 200 give floor(66.6) = 66.
    const float nan = std::numeric_limits<float>::quiet_NaN(), l = 100.f / 255.f;
    EXPECT_EQ(note_paper_dark_flags(std::vector<float>{nan, l, l, 1.f}, 67), (std::vector<uint8_t>{1}));
    EXPECT_EQ(note_paper_dark_flags(std::vector<float>{nan, l, l, 1.f}, 66), (std::vector<uint8_t>{0}));
    // A transparent pixel has levels 0: dark for any positive threshold.
    EXPECT_EQ(note_paper_dark_flags(std::vector<float>{1.f, 1.f, 1.f, 0.f}, 1), (std::vector<uint8_t>{1}));
}

TEST(GalleryLevels, Quantisers) {
    // Relief levels stop at 254, not 255, and at 0 below.
    EXPECT_EQ(relief_level_f32(std::vector<double>{300.0, -3.0, 10.2}, 0.5), (std::vector<float>{254.f, 0.f, 10.f}));
    EXPECT_EQ(relief_level_u32(std::vector<double>{300.0, 10.0}, 3.0), (std::vector<uint32_t>{254, 8}));
    // Only the upper end is cut: 0 less 51 stays negative, while 600 stops at 1.
    EXPECT_EQ(glow_edge_level(std::vector<float>{0.f, 600.f}, std::vector<float>{51.f, 0.f}, 2.f),
              (std::vector<float>{-51.f / 255.f, 1.f}));
    EXPECT_EQ(divide_by_square(std::vector<float>{17.f}, 2), (std::vector<float>{4.f}));
    EXPECT_EQ(to_255_rounded(std::vector<float>{0.5f}), (std::vector<float>{128.f}));
    EXPECT_EQ(to_unit_from_255(std::vector<float>{51.f}), (std::vector<float>{0.2f}));
    EXPECT_EQ(bytes_to_f32(std::vector<uint8_t>{7}), (std::vector<float>{7.f}));
    EXPECT_EQ(f32_to_bytes_truncated(std::vector<float>{-1.f, 3.9f, 300.f}), (std::vector<uint8_t>{0, 3, 255}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Casting a negative, too large or NaN float to an unsigned integer is undefined in C++, so
    // these cases need their own results.
    EXPECT_EQ(f32_to_u32_saturating(std::vector<float>{-1.f, 2.7f, 5e9f, nan}),
              (std::vector<uint32_t>{0, 2, 4294967295u, 0}));
    EXPECT_EQ(inverse_from_u32(std::vector<uint32_t>{0, 255}), (std::vector<float>{1.f, 0.f}));
    // Here 0.5 gives 128, while brush_tip_bytes gives 127 for it; the two inversions are not
    // interchangeable.
    EXPECT_EQ(inverse_to_u32(std::vector<float>{0.f, 1.f, 0.5f}), (std::vector<uint32_t>{255, 0, 128}));
}

}  // namespace
}  // namespace orvane
