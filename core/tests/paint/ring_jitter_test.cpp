// The jitter hash, the ring mean, the scattered points and the sampled tip reading.
#include <gtest/gtest.h>

#include "pixels/hue_saturation.h"

#include <cmath>
#include <vector>

#include "model/sampled_brush.h"
#include "paint/brush_dynamics.h"
#include "paint/ring_jitter.h"
#include "pixels/unit_hash.h"

namespace orvane {
namespace {

// A second writing of the hash, kept apart from unit_hash so that a change to either shows. The
// unsigned products wrap modulo 2^32 by design. The mask keeps 24 bits and h >> 15 has at most 17,
// so their xor stays below 2^24; a float holds it exactly, and the quotient is at least 0 and
// below 1.
float reference_hash(uint32_t key, uint32_t salt) {
    uint32_t h = key * 0x8DA6B343u;
    h ^= salt;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    return float((h & 0xFFFFFFu) ^ (h >> 15)) / 16777216.f;
}

TEST(UnitHash, KeyedDrawsFollowTheWrittenSteps) {
    // Key 0 cancels the first product and leaves the salt alone; with salt 0 as well the result is
    // exactly 0, the lower end. The largest key exercises the wrap.
    for (uint32_t key : {0u, 1u, 17u, 123456u, 0xFFFFFFFFu})
        for (uint32_t salt : {dab_salt::kSize, dab_salt::kHue, 0u}) {
            const float v = unit_hash(key, salt);
            EXPECT_EQ(v, reference_hash(key, salt));
            EXPECT_GE(v, 0.f);
            EXPECT_LT(v, 1.f);
        }
}

TEST(RingMean, RadiusZeroCountsTheCentreAndItsFourNeighbours) {
    TileMap m;
    m.write_pixel(10, 10, {1, 0, 0, 1});
    m.write_pixel(11, 10, {0, 1, 0, 1});
    m.write_pixel(11, 11, {0, 0, 1, 1});  // a diagonal: not counted
    m.write_pixel(9, 10, {0, 0, 0, 0});   // transparent: skipped
    const auto mean = ring_mean_color(0.f, m, 10.f, 10.f, 0.f, 0.f);
    // Two opaque pixels count, red and green, so each channel is 1 / 2. Counting the transparent
    // neighbours would lower the mean, and counting the diagonal would bring in blue.
    EXPECT_FLOAT_EQ(mean[0], 0.5f);
    EXPECT_FLOAT_EQ(mean[1], 0.5f);
    EXPECT_FLOAT_EQ(mean[2], 0.f);
    // With nothing opaque in reach the mean is black, not a division by zero.
    EXPECT_EQ(ring_mean_color(3.f, TileMap{}, 5.f, 5.f, 0.f, 0.f), (std::array<float, 3>{0, 0, 0}));
}

TEST(JitterPoints, RangesJoinAndStayInTheirSquare) {
    std::vector<std::array<float, 2>> whole, parts;
    jitter_points(7, 0, 5, 10.f, 20.f, 2.f, 3.f, whole);
    jitter_points(7, 0, 3, 10.f, 20.f, 2.f, 3.f, parts);
    // The end index is exclusive and the points are appended, so 0-3 and 3-5 join without a
    // repeated point. Equality with the single run means a point depends on its index, not on the
    // draws before it.
    jitter_points(7, 3, 5, 10.f, 20.f, 2.f, 3.f, parts);
    EXPECT_EQ(whole, parts);
    for (const auto& p : whole) {
        // The bound is 2 × 3 = 6 on each axis separately, a square and not a circle.
        EXPECT_LE(std::abs(p[0] - 10.f), 6.f);
        EXPECT_LE(std::abs(p[1] - 20.f), 6.f);
    }
}

TEST(SampledBrushTip, BilinearInsideAndZeroBeyondTheBorder) {
    SampledBrush b;
    b.width = 2, b.height = 2, b.tip = {1.f, 0.f, 0.f, 0.f};
    EXPECT_FLOAT_EQ(sample_brush_tip(b, 0.f, 0.f), 0.25f);    // centre: mean of four
    EXPECT_FLOAT_EQ(sample_brush_tip(b, -0.25f, -0.25f), 1.f);  // pixel (0, 0)'s centre
    // The tip spans -0.5 to 0.5, so this is its left border, half a pixel from the first centre.
    // The value is mixed half and half with the zero outside; just past the border it is 0
    // outright.
    EXPECT_FLOAT_EQ(sample_brush_tip(b, -0.5f, -0.25f), 0.5f);  // half a pixel outside
    EXPECT_EQ(sample_brush_tip(b, -0.51f, 0.f), 0.f);
    SampledBrush short_tip = b;
    // One value for a 2 × 2 tip: the missing three must read as 0 without going past the vector,
    // which gives the same 0.25.
    short_tip.tip = {1.f};
    EXPECT_FLOAT_EQ(sample_brush_tip(short_tip, 0.f, 0.f), 0.25f);
}

TEST(BrushDabColor, FadeMovesTowardsTheDynamicsBackground) {
    BrushDynamics dyn;
    dyn.fg_bg_control = DynamicsControl::Fade;
    dyn.fade_steps = 10;
    dyn.background = {1.f, 1.f, 1.f};
    const auto start = brush_dab_color(dyn, {0.f, 0.f, 0.f}, 1.f, 0, 0);
    const auto half = brush_dab_color(dyn, {0.f, 0.f, 0.f}, 1.f, 5, 0);
    // Dab 5 of 10 is half way; dab 20 is past the fade and must stay at the background instead of
    // overshooting.
    const auto end = brush_dab_color(dyn, {0.f, 0.f, 0.f}, 1.f, 20, 0);
    EXPECT_FLOAT_EQ(start[0], 0.f);
    EXPECT_FLOAT_EQ(half[0], 0.5f);
    EXPECT_FLOAT_EQ(end[1], 1.f);
    const auto red = hsl_to_rgb(0.f, 1.f, 0.5f);
    EXPECT_FLOAT_EQ(red[0], 1.f);
    EXPECT_NEAR(red[1], 0.f, 1e-6f);
    EXPECT_NEAR(red[2], 0.f, 1e-6f);
}

TEST(HealingRing, SixteenPointsAtOnePointThreeRadii) {
    const auto ring = healing_ring_points(10.f);
    EXPECT_FLOAT_EQ(ring[0][0], 13.f);
    EXPECT_EQ(ring[0][1], 0.f);
    for (size_t i = 0; i < ring.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(std::hypot(ring[i][0], ring[i][1]), 13.f, 1e-4f);
        const float a = float(i) * 0.0625f * 6.2831855f;
        // Exact equality depends on the order of the products: cosine, then radius, then 1.3.
        // Regrouping them may round differently in the last bit.
        EXPECT_EQ(ring[i][0], std::cos(a) * 10.f * 1.3f);
    }
    // Point 4 of 16 is a quarter turn, so it lies on the y axis.
    EXPECT_NEAR(ring[4][0], 0.f, 1e-5f);
    EXPECT_NEAR(ring[4][1], 13.f, 1e-5f);
}

}  // namespace
}  // namespace orvane
