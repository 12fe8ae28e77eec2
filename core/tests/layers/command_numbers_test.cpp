/*
 * Checks the parsing of small numbers, the formatting of percentages, the zoom that fits a canvas
 * into a view, and the specular boost on raw RGBA floats. The cases sit on the limits, where a
 * change in rounding, clamping or rejection shows first.
 */
#include "layers/command_numbers.h"

#include <gtest/gtest.h>

#include <vector>

#include "layers/specular_boost.h"

namespace orvane {
namespace {

TEST(CommandNumbers, SmallNumbersTakeAPlusAndDigitsUpTo255) {
    EXPECT_EQ(parse_small_number("+16"), uint8_t(16));
    EXPECT_EQ(parse_small_number("32"), uint8_t(32));
    EXPECT_EQ(parse_small_number("255"), uint8_t(255));
    // Rejected are texts without digits, a minus sign, a leading space, trailing letters, 256 as
    // the first value past the range, and a number too long for 32 bits.
    for (const char* bad : {"", "+", "-", "-1", "256", "1a", " 8", "99999999999"})
        EXPECT_FALSE(parse_small_number(bad)) << bad;
}

TEST(CommandNumbers, PercentagesAreWholeOrTwoDecimals) {
    EXPECT_EQ(format_percent(0.5f), "50%");
    EXPECT_EQ(format_percent(0.125f), "12.50%");
    EXPECT_EQ(format_percent(1.f), "100%");
    EXPECT_EQ(format_percent(0.f), "0%");
}

TEST(CommandNumbers, FitZoomKeepsAMarginAndItsLimits) {
    // The smaller ratio wins and 4% is kept as margin: min(500/1000, 500/500) × 0.96 = 0.48. A
    // zero side gives 1, and the last case, 960000 before limiting, stops at 64.
    EXPECT_FLOAT_EQ(fit_zoom_factor(1000, 500, 500.f, 500.f), 0.48f);
    EXPECT_FLOAT_EQ(fit_zoom_factor(100, 100, 1000.f, 1000.f), 9.6f);
    EXPECT_FLOAT_EQ(fit_zoom_factor_no_enlarge(100, 100, 1000.f, 1000.f), 1.f);
    EXPECT_FLOAT_EQ(fit_zoom_factor(0, 100, 1000.f, 1000.f), 1.f);
    EXPECT_FLOAT_EQ(fit_zoom_factor(100, 100, 0.f, 1000.f), 1.f);
    EXPECT_FLOAT_EQ(fit_zoom_factor(1, 1, 1e6f, 1e6f), 64.f);
}

TEST(SpecularBoost, BrightensOnlyAboveTheThreshold) {
    // Three RGBA pixels: opaque white, opaque dark grey and transparent black.
    std::vector<float> px = {1.f, 1.f, 1.f, 1.f, 0.2f, 0.2f, 0.2f, 1.f, 0.f, 0.f, 0.f, 0.f};
    std::vector<float> same = px;
    boost_specular_highlights(same, 100.f, 100.f);
    EXPECT_EQ(same, px);
    boost_specular_highlights(same, 0.f, 0.f);
    EXPECT_EQ(same, px);
    // At amount 100 and threshold 0 the grey values here are scaled by 1 + 1.5·v²: white becomes
    // 2.5, not clamped to 1, and 0.2 becomes 0.212. Alpha stays as it was.
    boost_specular_highlights(px, 100.f, 0.f);
    EXPECT_NEAR(px[0], 2.5f, 1e-5f);
    EXPECT_EQ(px[3], 1.f);
    EXPECT_NEAR(px[4], 0.2f * (1.f + 1.5f * 0.04f), 1e-5f);
    EXPECT_EQ(px[8], 0.f);
}

}  // namespace
}  // namespace orvane
