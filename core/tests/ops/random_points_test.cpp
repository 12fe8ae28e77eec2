/*
 * Pins down the seeded point generators, so that equal seeds give equal points. The generators
 * advance a 64-bit state owned by the caller, and the tests compare that state as well as the
 * results, because later draws continue from it. Raw draws are checked against known integers,
 * then the disc and jitter points against their ranges.
 */
#include "ops/random_points.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

// Compares the floats exactly, without a tolerance: a repeated run has to give identical values,
// not close ones.
bool same_points(const std::vector<RandomPoint>& a, const std::vector<RandomPoint>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
    return true;
}

TEST(RandomPoints, TheGeneratorsDrawsAreItsStatesTopBits) {
    // Computed independently from the 64-bit recurrence: (state >> 40) / 2^24 is exact in
    // a float, so these hold on every machine.
    struct Case {
        uint64_t seed;
        std::array<uint32_t, 3> top_bits;
    };
    const Case cases[] = {{11, {14650105, 9839741, 1320704}}, {23, {221803, 8036260, 9985009}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        uint64_t state = c.seed;
        const std::vector<float> draws = random_unit_values(state, 3);
        ASSERT_EQ(draws.size(), 3u);
        // Seed 23 gives 221803 / 16777216 first, about 0.0132. The shift leaves 24 bits, which a
        // float holds without rounding.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(draws[i], float(c.top_bits[i]) / 16777216.f);
        uint64_t again = c.seed;
        EXPECT_EQ(random_unit_values(again, 3), draws);
        EXPECT_EQ(again, state);
    }
}

TEST(RandomPoints, TheBrushLibrarysListsRepeatOnEveryRun) {
    struct Case {
        uint64_t seed;
        size_t count;
        float radius, lo, hi;
    };
    // The three disc lists of the built-in tips.
    const Case cases[] = {{11, 70, 0.9f, 0.015f, 0.07f}, {17, 220, 0.95f, 0.012f, 0.02f}, {31, 40, 0.85f, 0.04f, 0.12f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        uint64_t s1 = c.seed, s2 = c.seed;
        const std::vector<RandomPoint> a = random_disc_dabs(s1, c.radius, c.lo, c.hi, c.count);
        EXPECT_TRUE(same_points(a, random_disc_dabs(s2, c.radius, c.lo, c.hi, c.count)));
        ASSERT_EQ(a.size(), c.count);
        for (const RandomPoint& p : a) {
            // The slight slack allows for rounding in the coordinates and in hypot.
            EXPECT_LE(std::hypot(p.x, p.y), c.radius * 1.0001f);
            EXPECT_GE(p.z, c.lo);
            EXPECT_LT(p.z, c.hi);
        }
        // Three draws per dab.
        uint64_t s3 = c.seed;
        // For the first case this is 210 draws for 70 dabs.
        random_unit_values(s3, 3 * c.count);
        EXPECT_EQ(s1, s3);
    }
    uint64_t j1 = 23, j2 = 23;
    const std::vector<RandomPoint> jitter = random_jitter_points(j1, 14);
    EXPECT_TRUE(same_points(jitter, random_jitter_points(j2, 14)));
    for (const RandomPoint& p : jitter) {
        EXPECT_GE(p.y, 0.35f);
        EXPECT_LT(p.y, 0.95f);
        EXPECT_GE(p.x, -0.6f);
        EXPECT_LT(p.x, 0.6f);
    }
    // Asking for no dabs must not consume a draw, so the state stays at 5.
    uint64_t none = 5;
    EXPECT_TRUE(random_disc_dabs(none, 1.f, 0.f, 1.f, 0).empty());
    EXPECT_EQ(none, 5u);
}

}  // namespace
}  // namespace orvane
