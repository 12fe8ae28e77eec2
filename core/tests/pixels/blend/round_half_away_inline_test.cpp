// round_half_away_inline gives std::round's bits without calling it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "pixels/blend/exact_8bit.h"

namespace orvane {
namespace {

uint32_t bits_of(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

float float_of(uint32_t b) {
    float v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Every float of both signs whose magnitude lies below 2^25, in steps of 61 bit patterns (so
// every binade, the halves and their neighbours among them), and the cases where rounding
// turns: halves, the floats next to them, 2^23 and beyond, zeros and infinities.
TEST(RoundHalfAwayInline, GivesTheBitsOfStdRound) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {0.5f, -0.5f, 1.5f, -2.5f, 0.49999997f, -0.49999997f, 0.50000006f, 8388607.5f, -8388607.5f,
                    8388608.f, 16777215.f, 3.0e9f, -3.0e9f, 0.f, -0.f, inf, -inf, 1e-45f, -1e-45f, 254.5f, 255.49998f})
        EXPECT_EQ(bits_of(round_half_away_inline(v)), bits_of(std::round(v))) << v;
    const uint32_t top = bits_of(33554432.f);
    for (uint32_t b = 0; b < top; b += 61) {
        for (uint32_t sign : {0u, 0x80000000u}) {
            const float v = float_of(b | sign);
            ASSERT_EQ(bits_of(round_half_away_inline(v)), bits_of(std::round(v))) << v;
        }
    }
    EXPECT_TRUE(std::isnan(round_half_away_inline(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
}  // namespace orvane
