/*
 * Samples the noise on a grid for range, repeatability and dependence on the seed, then rebuilds
 * its value at the origin from the hash alone.
 */
#include "pixels/cloud_noise.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pixels/unit_hash.h"

namespace orvane {
namespace {

TEST(CloudNoiseTest, StaysInRangeAndRepeatsItself) {
    int differ = 0;
    for (int32_t y = -300; y < 300; y += 7)
        for (int32_t x = -300; x < 300; x += 11) {
            const float v = cloud_noise(float(x) * 1.37f, float(y) * 0.91f, 5);
            ASSERT_GE(v, 0.f);
            ASSERT_LE(v, 1.f);
            ASSERT_EQ(v, cloud_noise(float(x) * 1.37f, float(y) * 0.91f, 5));
            // Adds 1 where seeds 5 and 6 disagree; the grid has 86 · 55 = 4730 points.
            differ += v != cloud_noise(float(x) * 1.37f, float(y) * 0.91f, 6);
        }
    EXPECT_GT(differ, 3000);
}

TEST(CloudNoiseTest, LatticePointsTakeTheCornerValueOfEveryOctave) {
    // At the origin every octave sits on a lattice point: no blending.
    for (uint32_t seed : {0u, 1u, 77u}) {
        uint32_t s = seed * 0xCB1AB31Fu;
        float sum = 0.f, amplitude = 0.5f;
        for (int o = 0; o < 7; ++o) {
            sum = sum + unit_hash(s) * amplitude;
            amplitude *= 0.5f;
            s += 0xBEEADBF1u;
        }
        // The seven amplitudes add up to 127/128 = 0.9922, so dividing by 0.99 can pass 1 slightly
        // and the clamp is needed.
        EXPECT_EQ(cloud_noise(0.f, 0.f, seed), std::clamp(sum / 0.99f, 0.f, 1.f));
    }
}

}  // namespace
}  // namespace orvane
