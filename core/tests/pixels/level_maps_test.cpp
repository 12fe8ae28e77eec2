/*
 * Checks how float pixels and curve points become 8-bit levels, flags and unit values. Pixels are
 * divided by alpha before they are scaled to 0–255, and a pixel whose alpha is zero or negative
 * gives zeros whatever its colour. The cases sit on rounding ties, outside the unit range and at
 * NaN, where a changed rounding or clamp would show first.
 */
#include "pixels/level_maps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane {
namespace {

TEST(LevelMaps, ReadStraightLevelsAndGiveZeroForTransparentPixels) {
    // Premultiplied: (0.25, 0.5, 0.125) at alpha 0.5 is the straight colour (0.5, 1, 0.25).
    const std::vector<Rgba> px{{0.25f, 0.5f, 0.125f, 0.5f}, {0.9f, 0.9f, 0.9f, 0.f}, {2.f, -1.f, 0.5f, 1.f}};
    // The third pixel clamps 2 to 255 and −1 to 0, while 0.5 · 255 = 127.5 rounds up to 128.
    const auto rgb = levels_rgb_f64(px);
    ASSERT_EQ(rgb.size(), 3u);
    EXPECT_EQ(rgb[0], (std::array<double, 3>{128, 255, 64}));
    EXPECT_EQ(rgb[1], (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(rgb[2], (std::array<double, 3>{255, 0, 128}));
    const auto rgba = levels_rgba_u32(px);
    EXPECT_EQ(rgba[0], (std::array<uint32_t, 4>{128, 255, 64, 128}));
    EXPECT_EQ(rgba[1], (std::array<uint32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(max_channel_level(px), (std::vector<uint8_t>{255, 0, 255}));
    EXPECT_TRUE(levels_rgb_f64({}).empty());
}

TEST(LevelMaps, MeanLevelRoundsUp) {
    const std::vector<Rgba> px{{1.f / 255, 1.f / 255, 2.f / 255, 1.f}, {3.f / 255, 3.f / 255, 3.f / 255, 1.f},
                               {1.f, 1.f, 1.f, -1.f}};
    // (1 + 1 + 2) / 3 = 1.33 goes up to 2, but an exact mean of 3 must stay 3.
    EXPECT_EQ(mean_level_ceil_u32(px), (std::vector<uint32_t>{2, 3, 0}));
}

TEST(LevelMaps, ShearCurveSubjectFlagsAndHalfUpBytes) {
    const std::vector<std::array<float, 2>> points{{0.f, 255.f}, {255.f, 51.f}};
    EXPECT_EQ(shear_curve_inputs(points), (std::vector<float>{0.f, 1.f}));
    // Outputs are y / 255 times the scale: 51 / 255 · 2 = 0.4.
    EXPECT_EQ(shear_curve_outputs(points, 2.f), (std::vector<float>{2.f, 0.4f}));
    EXPECT_EQ(subject_cluster_flags(std::vector<float>{1.f, 2.f, 3.f}, 63.f, 2), (std::vector<uint8_t>{0, 0, 1}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.998 · 255 = 254.49 stays at 254, and NaN must become 0.
    EXPECT_EQ(unit_to_byte_half_up(std::vector<float>{0.5f, 0.998f, -1.f, 2.f, nan}),
              (std::vector<uint8_t>{128, 254, 0, 255, 0}));
}

}  // namespace
}  // namespace orvane
