/*
 * Pins weight tables, sample positions and displacement bytes to values worked out by hand or by a
 * short formula. Functions that take a first and last index return their results from index 0, so
 * element 0 belongs to the first index asked for, even a negative one. Most comparisons are exact,
 * so a change in the order of arithmetic or in float width can fail them; only the hump's symmetry
 * has a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pixels/cloud_noise.h"
#include "pixels/kernel_tables.h"
#include "pixels/small_kernels.h"

namespace orvane {
namespace {

TEST(KernelTablesTest, GaussianFamilies) {
    // The index range includes both ends: 4 to 4 is one weight, 5 to 4 is none.
    EXPECT_EQ(gaussian_weights_centered(4, 4, 4, 1.5f), (std::vector<float>{1.f}));
    EXPECT_TRUE(gaussian_weights_centered(5, 4, 4, 1.5f).empty());
    const std::vector<float> k = gaussian_kernel_f32(-2, 2);
    EXPECT_EQ(k, (std::vector<float>{std::exp(-2.f), std::exp(-0.5f), 1.f, std::exp(-0.5f), std::exp(-2.f)}));
    // The exponent is −i² / (2σ²): i = 2, σ = 1 gives −4 / 2, and below i = −1, σ = 2 gives −1 /
    // 8.
    EXPECT_EQ(gaussian_weight_vector(0, 2, 1.f)[2], std::exp(-4.f / 2.f));
    EXPECT_EQ(gaussian_kernel_f64(-1, 1, 2.0)[0], std::exp(-1.0 / 8.0));
}

TEST(KernelTablesTest, TableTapsTentRampAndHumps) {
    // Seven entries unfold into 13 mirrored taps, tap 6 ± i being entry i over 256, with no
    // normalising by the sum.
    const std::array<float, 13> taps = table_kernel_taps({10, 20, 30, 40, 50, 60, 256});
    EXPECT_EQ(taps[0], taps[12]);
    EXPECT_EQ(taps[0], 1.f);  // T6
    EXPECT_EQ(taps[6], 10.f / 256.f);  // T0, the centre
    EXPECT_EQ(taps[5], 20.f / 256.f);
    EXPECT_EQ(tent_weights(5, 3.f), (std::vector<float>{3.f, 2.f, 1.f, 0.f, 0.f}));
    const std::vector<float> ramp = unit_ramp_1023();
    ASSERT_EQ(ramp.size(), 1024u);
    EXPECT_EQ(ramp[0], 0.f);
    EXPECT_EQ(ramp[1023], 1.f);
    const std::vector<float> hump = hump_profile(4, 2.f, 0);
    EXPECT_NEAR(hump[0], hump[3], 1e-6f);
    EXPECT_GT(hump[1], hump[0]);
    EXPECT_EQ(plane_as_rgba(std::vector<float>{0.5f}), (std::vector<float>{0.5f, 0.f, 0.f, 0.f}));
    // Positions 1 and 3 equal (i + 0.5) · 2 for i = 0 and 1; first lies one sample before each.
    const std::vector<CubicSample> s = cubic_samples_for_scale(0, 2, 2.0, 0);
    EXPECT_EQ(s[0].first, 0);  // position 1
    EXPECT_EQ(s[1].first, 2);  // position 3
}

TEST(SmallKernelsTest, GrainSmartBlurDiscAndMargin) {
    const std::vector<double> grain = grain_kernel_weights(0, 10);
    ASSERT_EQ(grain.size(), 11u);
    EXPECT_EQ(grain[5], 1.0);
    EXPECT_EQ(grain[0], grain[10]);
    EXPECT_EQ(smart_blur_weights(0, 0, 2.f), (std::vector<float>{1.f}));
    std::vector<int64_t> widths;
    // Half widths are floor(sqrt(2.5² − y²)): row ±2 gives sqrt(2.25) = 1.5, so 1; row 0 gives 2.
    for (const auto& [i, w] : disc_row_half_widths(-2, 2, 2.5f)) widths.push_back(w);
    EXPECT_EQ(widths, (std::vector<int64_t>{1, 2, 2, 2, 1}));
    const std::array<float, 4> record{0.f, -2.3f, 1.5f, 0.f};
    // The larger reach is 2.3, and 4 fits its ceiling 3 plus 1.
    EXPECT_EQ(range_margin({&record, 1}, 0), 4);
    const std::array<float, 4> nan_low{0.f, std::nanf(""), 1.5f, 0.f};
    // The NaN adds nothing, leaving 1.5: ceiling 2 plus 1.
    EXPECT_EQ(range_margin({&nan_low, 1}, 0), 3);
    // Element j stands for index j − 3, so m[3] is index 0 and m[4] is index 1.
    const std::vector<CubicSample> m = mirrored_cubic_samples(-3, 3, 0, 1, 0, 1.0);
    EXPECT_EQ(m[0].first, m[3].first);  // clamped to 0
    EXPECT_EQ(m[6].first, m[4].first);  // clamped to 1
}

TEST(SmallKernelsTest, DisplaceMaps) {
    // Layer Luminance: transparent gives (0, 0), opaque white (255, 255).
    const std::vector<float> layer = {0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f};
    const auto lum = displace_builtin_map(0, 3, 3, 0, 10.f, layer, 2, 1);
    EXPECT_EQ(lum[0], (DisplaceBytes{0, 0}));
    EXPECT_EQ(lum[1], (DisplaceBytes{255, 255}));
    EXPECT_EQ(lum[2], (DisplaceBytes{255, 255}));  // beyond the layer: its last column
    // Fine Noise with size 80: cells of 10 × 10 pixels.
    const auto noise = displace_builtin_map(0, 40 * 20, 40, 2, 80.f, {}, 0, 0);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ(noise[size_t(y * 40 + x)], noise[size_t((y / 10 * 10) * 40 + x / 10 * 10)]);
    EXPECT_NE(noise[0], noise[10]);
    const auto clouds = displace_builtin_map(5, 6, 10, 1, 4.f, {}, 0, 0);
    // Entry 0 is pixel 5 of a row of 10, sampled at its centre (5.5, 0.5).
    EXPECT_EQ(clouds[0][0], uint8_t(std::round(cloud_noise(5.5f / 4.f * 128.f, 0.5f / 4.f * 128.f, 11) * 255.f)));
}

}  // namespace
}  // namespace orvane
