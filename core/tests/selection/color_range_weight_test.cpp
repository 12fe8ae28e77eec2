#include "selection/color_range_weight.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ColorRangeWeightTest, TheBoxFallsOffSoftlyWithinTheFuzziness) {
    const ColorRangeSpec spec = color_range_around(40.f, RoundedLab{100, 0, 0});
    EXPECT_EQ(spec.fuzz_l, 40);
    EXPECT_EQ(spec.fuzz_ab, 13);
    EXPECT_EQ(lab_box_falloff(spec, {100, 0, 0}), 1.f);
    EXPECT_EQ(lab_box_falloff(spec, {60, 0, 0}), 0.f);
    EXPECT_EQ(lab_box_falloff(spec, {140, 0, 0}), 0.f);
    // Halfway below the box: 1 − 2 · 0.5² = 0.5; the a channel decides when it is worse.
    EXPECT_EQ(lab_box_falloff(spec, {80, 0, 0}), 0.5f);
    EXPECT_EQ(lab_box_falloff(spec, {100, 13, 0}), 0.f);
    // Fuzziness 0: inside the box only.
    const ColorRangeSpec hard = color_range_around(0.f, RoundedLab{50, 10, -10});
    EXPECT_EQ(lab_box_falloff(hard, {50, 10, -10}), 1.f);
    EXPECT_EQ(lab_box_falloff(hard, {51, 10, -10}), 0.f);
}

TEST(ColorRangeWeightTest, APixelIsMeasuredByItsClampedRoundedLab) {
    const ColorRangeSpec spec = color_range_around(10.f, rounded_lab_of_color(1.f, 1.f, 1.f));
    EXPECT_EQ(spec.low[0], 255);
    EXPECT_EQ(color_range_weight(spec, Rgba{1.f, 1.f, 1.f, 1.f}), 1.f);
    EXPECT_EQ(color_range_weight(spec, Rgba{3.f, 2.f, 1.5f, 0.f}), 1.f);
    EXPECT_EQ(color_range_weight(spec, Rgba{0.f, 0.f, 0.f, 1.f}), 0.f);
}

}  // namespace
}  // namespace orvane
