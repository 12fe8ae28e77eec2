#include "pixels/blend/exact_8bit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane {
namespace {

TEST(Exact8bit, EveryLevelIsExactAndItsValueIsTheLevel) {
    for (int k = 0; k <= 255; ++k) {
        const float v = float(k) / 255.f;
        EXPECT_TRUE(is_8bit_exact(v)) << k;
        EXPECT_EQ(value_8bit(v), k);
    }
}

TEST(Exact8bit, ValuesOffTheLevelsOrOutsideTheRangeAreNotExact) {
    const float inf = std::numeric_limits<float>::infinity();
    const float cases[] = {
        0.5f,             // 127.5
        0.25f,            // 63.75
        100.5f / 255.f,   // half way between two levels
        100.01f / 255.f,  // 0.01 off a level, ten times the tolerance
        256.f / 255.f,    // on the grid but above 255
        -1.f / 255.f,     // on the grid but below 0
        2.f,
        -0.5f,
        std::nanf(""),
        inf,
        -inf,
    };
    for (float v : cases) EXPECT_FALSE(is_8bit_exact(v)) << v;
}

TEST(Exact8bit, ToleranceIsAThousandthOfALevel) {
    // 100.0005 / 255 lies 0.0005 of a level from 100: within the tolerance.
    EXPECT_TRUE(is_8bit_exact(100.0005f / 255.f));
    EXPECT_TRUE(is_8bit_exact(99.9995f / 255.f));
    // 0.002 of a level away is outside it.
    EXPECT_FALSE(is_8bit_exact(100.002f / 255.f));
    // Negative zero is level 0.
    EXPECT_TRUE(is_8bit_exact(-0.f));
}

TEST(Exact8bit, ColourTestNeedsAllThreeChannels) {
    EXPECT_TRUE(is_8bit_exact(Rgb{0.f, 1.f, 51.f / 255.f}));
    EXPECT_FALSE(is_8bit_exact(Rgb{0.f, 1.f, 0.5f}));
    EXPECT_FALSE(is_8bit_exact(Rgb{0.5f, 1.f, 0.f}));
}

TEST(Exact8bit, ValueRoundsHalfAwayAndSaturates) {
    EXPECT_EQ(value_8bit(0.5f), 128);  // 127.5 rounds up
    EXPECT_EQ(value_8bit(std::nanf("")), 0);
    EXPECT_EQ(value_8bit(1e30f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(value_8bit(-1e30f), std::numeric_limits<int32_t>::min());
}

TEST(Exact8bit, Luma8bit) {
    struct Row {
        int r, g, b, luma;
    };
    const Row rows[] = {
        {0, 0, 0, 0},        // 16384 >> 15 = 0
        {255, 255, 255, 255},  // (32768·255 + 16384) >> 15 = 255 (the weights sum to 32768)
        {255, 0, 0, 76},     // 9830·255 = 2506650, + 16384 = 2523034, / 32768 = 76.99 → 76
        {0, 255, 0, 150},    // 19334·255 = 4930170, + 16384 = 4946554, / 32768 = 150.96 → 150
        {0, 0, 255, 28},     // 3604·255 = 919020, + 16384 = 935404, / 32768 = 28.55 → 28
        {76, 76, 76, 76},    // grey keeps its value: (32768·76 + 16384) >> 15 = 76
        // 1966000 + 1933400 + 180200 + 16384 = 4095984, / 32768 = 124.9995 → 124 (float: 124.5)
        {200, 100, 50, 124},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(luma_8bit(row.r, row.g, row.b), row.luma) << row.r << ' ' << row.g << ' ' << row.b;
        const Rgb c{float(row.r) / 255.f, float(row.g) / 255.f, float(row.b) / 255.f};
        EXPECT_EQ(luma_8bit(c), row.luma);
    }
}

TEST(Exact8bit, LevelQuotientIsTheQuotientForEveryWholeNumberInItsRange) {
    // Every whole number the vector kernels may hand over without dividing, and the first
    // ones beyond, where the two products no longer round to the quotient.
    const auto limit = int32_t(kLevelQuotientLimit);
    int32_t mismatches = 0;
    for (int32_t n = -limit; n <= limit; ++n) {
        const float v8 = float(n);
        if (level_quotient(v8) != v8 / 255.f) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_NE(level_quotient(float(limit + 1)), float(limit + 1) / 255.f);
}

}  // namespace
}  // namespace orvane
