#include "pixels/blend/dissolve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvane {
namespace {

struct Position {
    int32_t x;
    int32_t y;
    float want;
};

// All arithmetic on unsigned 32 bits. Shown for (1, 0):
// h = 1·0x9E3779B1 ^ 0 = 0x9E3779B1; h ^= h >> 15 (0x13C6E) → 0x9E3645DF;
// h ·= 0x2C1B3C6D → 0xC80103F3; h ^= h >> 12 (0xC8010) → 0xC80D83E3; low 16 bits 0x83E3 = 33763.
const Position kPositions[] = {
    {0, 0, 0.f},                      // every step keeps 0
    {1, 0, 33763.f / 65535.f},
    // h = 0x85EBCA77 → 0x85EAC1A0 → 0xF635F120 → 0xF63A927F; 0x927F = 37503
    {0, 1, 37503.f / 65535.f},
    // h = 3·0x9E3779B1 ^ 7·0x85EBCA77 = 0x73D4E452 → 0x73D403FB → 0x91AD85DF → 0x91A49F07;
    // 0x9F07 = 40711
    {3, 7, 40711.f / 65535.f},
    // x = −1 wraps to 0xFFFFFFFF: h = 0x61C8864F → 0x61C845DE → 0x190FC786 → 0x190E577A;
    // 0x577A = 22394
    {-1, 0, 22394.f / 65535.f},
    // h = 1000·0x9E3779B1 ^ (−5)·0x85EBCA77 = 0x6AD650C5 → 0x6AD68569 → 0xE2AE69B5 → 0xE2A04353;
    // 0x4353 = 17235
    {1000, -5, 17235.f / 65535.f},
    // h = 13009·0x9E3779B1 ^ 0x85EBCA77 = 0x84E521F6 → 0x84E4283C → 0x9CE7318C → 0x9CEEFFFF;
    // the low 16 bits are all set: threshold exactly 1
    {13009, 1, 1.f},
};

TEST(DissolveThreshold, HashAtChosenPositions) {
    for (const Position& p : kPositions) {
        EXPECT_EQ(dissolve_threshold(p.x, p.y), p.want) << p.x << ", " << p.y;
    }
}

// The pattern over x, y in −64 … 63, row by row, worked out apart from the code (Python,
// unbounded integers masked to 32 bits after each step): the sum of the 16-bit values
// and the sum of each value times its 1-based place in that order. Every pass draws
// exactly this pattern, so two composites at one position dissolve alike.
constexpr uint64_t kBlockSum = 538209952;
constexpr uint64_t kBlockWeightedSum = 4405334221148;

TEST(DissolveThreshold, SamePatternOnEveryPass) {
    for (int pass = 0; pass < 2; ++pass) {
        uint64_t sum = 0, weighted = 0, place = 0;
        for (int32_t y = -64; y < 64; ++y)
            for (int32_t x = -64; x < 64; ++x) {
                const uint64_t v = uint64_t(std::lround(double(dissolve_threshold(x, y)) * 65535.0));
                sum += v;
                weighted += v * ++place;
            }
        EXPECT_EQ(sum, kBlockSum) << "pass " << pass;
        EXPECT_EQ(weighted, kBlockWeightedSum) << "pass " << pass;
    }
}

TEST(DissolveThreshold, SpreadsOverTheUnitRange) {
    // A 256 × 256 block: the thresholds lie in 0 … 1, average close to one half and fill
    // every tenth of the range.
    double sum = 0.0;
    int bins[10] = {};
    for (int32_t y = 0; y < 256; ++y) {
        for (int32_t x = 0; x < 256; ++x) {
            const float t = dissolve_threshold(x, y);
            ASSERT_GE(t, 0.f);
            ASSERT_LE(t, 1.f);
            sum += t;
            ++bins[std::min(9, int(t * 10.f))];
        }
    }
    EXPECT_NEAR(sum / 65536.0, 0.5, 0.01);
    for (int b : bins) EXPECT_NEAR(b, 6554, 400);
}

}  // namespace
}  // namespace orvane
