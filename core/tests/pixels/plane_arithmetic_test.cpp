#include "pixels/plane_arithmetic.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pixels/vector_target.h"

namespace orvane {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
using Plane = std::vector<float>;

TEST(PlaneArithmetic, SelectionMaps) {
    EXPECT_EQ(inside_flags(Plane{0.5f, 0.4999f, 1.f, kNaN}), (std::vector<uint8_t>{1, 0, 1, 0}));
    EXPECT_EQ(outside_band(Plane{0.8f, kNaN, 1.f}, Plane{0.5f, 0.25f, kNaN}), (Plane{0.5f, 0.75f, 1.f}));
    EXPECT_EQ(sky_probability_boost(Plane{0.6f, 0.5f}), (Plane{1.f, 0.4f}));
    EXPECT_EQ(threshold_plane(Plane{0.3f, 0.29f}, 0.3f), (Plane{1.f, 0.f}));
    const Plane ramp = focus_ramp(Plane{0.35f, 0.5f, 0.65f, 0.f, 2.f});
    EXPECT_EQ(ramp[0], 0.f);
    EXPECT_NEAR(ramp[1], 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(ramp[2], 1.f);  // 0.3f / 0.3f rounds one step below 1
    EXPECT_EQ(ramp[3], 0.f);
    EXPECT_EQ(ramp[4], 1.f);
}

TEST(PlaneArithmetic, GrowCoverageWithSpreadZero) {
    // Distance 0 or less: full coverage; 1 or more: the pixel keeps its alpha.
    EXPECT_EQ(grow_coverage(Plane{0.2f, 0.2f, 0.2f, 0.2f}, Plane{-1.f, 0.f, 1.f, 3.f}, 0.f), (Plane{1.f, 1.f, 0.2f, 0.2f}));
    EXPECT_EQ(grow_coverage(Plane{kNaN}, Plane{0.5f}, 0.f), (Plane{0.5f}));
}

TEST(PlaneArithmetic, EffectMaps) {
    EXPECT_EQ(glow_falloff(Plane{0.f, 3.f, 5.f, 100.f}, 1.f, 4.f), (Plane{0.5f, 0.25f, 0.f, 0.f}));
    EXPECT_EQ(positive_part(Plane{-2.f, 3.f}), (Plane{0.f, 3.f}));
    EXPECT_EQ(negative_part(Plane{-2.f, 3.f}), (Plane{2.f, 0.f}));
    EXPECT_EQ(invert_plane(Plane{0.25f}), (Plane{0.75f}));
    EXPECT_EQ(plane_difference(Plane{1.f, 0.f}, Plane{0.25f, 1.f}), (Plane{0.75f, -1.f}));
    EXPECT_EQ(distance_seeds(Plane{0.5f, 0.49f}, 0.5f), (Plane{0.f, kDistanceUnreached}));
    EXPECT_EQ(mix_planes(Plane{0.f, 1.f}, Plane{1.f, 1.f}, 0.25f), (Plane{0.25f, 1.f}));
}

TEST(PlaneArithmetic, CoverageBandSeedsTakeTheLeastReachedOffset) {
    const std::array<float, 5> o{0.9f, 0.6f, 0.4f, 0.2f, 0.f};
    EXPECT_EQ(coverage_band_seeds(Plane{0.00005f, 0.0001f, 0.3f, 0.8f, 1.f}, o),
              (Plane{kDistanceUnreached, 0.9f, 0.6f, 0.2f, 0.f}));
    // Below the first level the offsets do not matter; a NaN offset leaves the seed as it was.
    const std::array<float, 5> odd{-5.f, kNaN, kNaN, kNaN, kNaN};
    EXPECT_EQ(coverage_band_seeds(Plane{0.f, 1.f}, odd), (Plane{kDistanceUnreached, -5.f}));
}

// The row kernel gives the per-value seeds' bits on every vector target: values at, above
// and below each level, NaN and infinities, and offsets that are NaN, signed zeros, equal
// or out of order, over a row that ends inside a vector.
TEST(PlaneArithmetic, CoverageBandSeedRowsKeepThePerValueBitsOnEveryTarget) {
    const float inf = std::numeric_limits<float>::infinity();
    Plane row;
    for (const float level : {0.0001f, 0.25f, 0.5f, 0.75f, 0.9999f})
        row.insert(row.end(), {level, std::nextafter(level, 0.f), std::nextafter(level, 1.f)});
    row.insert(row.end(), {kNaN, inf, -inf, -0.f, 0.f, 2.f, -1.f, 1.f, 0.3f, 0.6f, 0.8f});
    const std::vector<std::array<float, 5>> offset_sets = {
        {0.9f, 0.6f, 0.4f, 0.2f, 0.f}, {-5.f, kNaN, kNaN, kNaN, kNaN}, {kNaN, 0.1f, kNaN, -0.f, 0.f},
        {0.f, -0.f, 0.f, -0.f, 3.f},  {0.2f, 0.2f, 0.7f, 0.1f, 0.1f}, {2e6f, 1e6f, -2.f, 5.f, -3.f}};
    const std::vector<std::string> targets = runnable_vector_targets();
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        ASSERT_TRUE(force_vector_target(target).ok()) << target;
        for (const std::array<float, 5>& o : offset_sets)
            for (size_t length : {row.size(), size_t(5), size_t(1)}) {
                Plane got(length, 7.f);
                coverage_band_seed_row(row.data(), length, o, got.data());
                for (size_t i = 0; i < length; ++i)
                    ASSERT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(coverage_band_seed(row[i], o)))
                        << target << " value " << row[i] << " at " << i;
            }
    }
    hwy::SetSupportedTargetsForTest(0);
}

}  // namespace
}  // namespace orvane
