// The vector row kernels against the per-pixel functions on every compiled instruction set,
// in place and from another backdrop row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "pixels/blend/blend_rows.h"
#include "pixels/blend/blend_rows_kernel.h"
#include "pixels/blend/pixel_compositing.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

bool same_bits(const Rgba& x, const Rgba& y) { return std::memcmp(&x, &y, sizeof(Rgba)) == 0; }

// Pixels that meet every branch: 8-bit levels (so the integer forms and the exact partial
// paths), values a hair off the levels, halves and quarters where the formulas switch, and
// values outside 0 … 1, NaN and infinities.
std::vector<Rgba> mixed_pixels(uint32_t seed, size_t n) {
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    auto value = [&]() -> float {
        const uint32_t r = next();
        switch (r % 10) {
            case 0:
            case 1:
            case 2: return float(r % 256) / 255.f;
            case 3: return float(r % 256) / 255.f + ((r & 1) ? 0.0000035f : -0.0000035f);
            case 4: return float(r % 5) * 0.25f;
            case 5: return float(r % 10000) / 9999.f;
            case 6: return (r & 1) ? 1.f : 0.f;
            case 7: return float(int32_t(r % 400) - 100) / 200.f;
            case 8:
                switch (r % 5) {
                    case 0: return std::numeric_limits<float>::quiet_NaN();
                    case 1: return std::numeric_limits<float>::infinity();
                    case 2: return -std::numeric_limits<float>::infinity();
                    case 3: return 3.0e9f;
                    default: return -0.f;
                }
            default: return float(r % 1000) / 1000.f;
        }
    };
    std::vector<Rgba> out(n);
    for (Rgba& p : out) {
        p = {value(), value(), value(), value()};
        // Many colours wholly on the levels, so the exact forms run on whole vectors.
        if (next() % 3 == 0) p = {float(next() % 256) / 255.f, float(next() % 256) / 255.f,
                                  float(next() % 256) / 255.f, float(next() % 256) / 255.f};
    }
    return out;
}

const std::vector<Rgba>& backdrops() {
    static const std::vector<Rgba> v = mixed_pixels(11, 1021);
    return v;
}
const std::vector<Rgba>& sources() {
    static const std::vector<Rgba> v = mixed_pixels(12, 1021);
    return v;
}

TEST(BlendRowKernels, EveryTargetGivesThePerPixelBits) {
    std::vector<float> coverage(backdrops().size());
    for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = i % 7 == 0 ? 1.f : float(i % 256) / 255.f;
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t target) {
        ASSERT_EQ(blend_rows_vector_target(), target);
        for (int m = 0; m < kBlendModeCount; ++m) {
            const auto mode = BlendMode(m);
            for (float factor : {1.f, 0.8f, 128.f / 255.f, 0.f, 1.7f}) {
                std::vector<Rgba> over = backdrops(), covered = backdrops(), masked = backdrops();
                blend_rows(over, sources(), mode, factor);
                blend_rows_covered(covered, sources(), coverage, mode, factor);
                blend_rows_masked(masked, sources(), mode, factor);
                for (size_t i = 0; i < over.size(); ++i) {
                    Rgba want = backdrops()[i];
                    blend_pixel_over(want, sources()[i], mode, factor);
                    ASSERT_TRUE(same_bits(over[i], want)) << "over, mode " << m << " factor " << factor << " at " << i;
                    want = backdrops()[i];
                    blend_pixel_over(want, sources()[i], mode, coverage[i] * factor);
                    ASSERT_TRUE(same_bits(covered[i], want)) << "covered, mode " << m << " at " << i;
                    want = backdrops()[i];
                    blend_pixel_with_coverage(want, sources()[i], mode, factor);
                    ASSERT_TRUE(same_bits(masked[i], want)) << "masked, mode " << m << " at " << i;
                }
            }
        }
    });
}

// Opaque backdrops, so whole vectors reach a result alpha of exactly 1 (the case that skips
// the divisions), with the mixed sources' colours, NaNs and infinities.
TEST(BlendRowKernels, OverAnOpaqueBackdropEveryTargetGivesThePerPixelBits) {
    std::vector<Rgba> opaque = backdrops();
    for (Rgba& p : opaque) p.a = 1.f;
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
        for (int m = 0; m < kBlendModeCount; ++m) {
            for (float factor : {1.f, 0.8f, 0.1f, 204.f / 255.f, 0.3f}) {
                std::vector<Rgba> got = opaque;
                blend_rows(got, sources(), BlendMode(m), factor);
                for (size_t i = 0; i < got.size(); ++i) {
                    Rgba want = opaque[i];
                    blend_pixel_over(want, sources()[i], BlendMode(m), factor);
                    ASSERT_TRUE(same_bits(got[i], want)) << "mode " << m << " factor " << factor << " at " << i;
                }
            }
        }
    });
}

// From another backdrop: taken pixels are the backdrop's blended (its own value where the
// coverage draws nothing), the others keep dst's bits; rows of every length up to two vectors
// and a half, so that tails, whole vectors wholly taken, partly taken and not taken all occur.
TEST(BlendRowKernels, FromAnotherBackdropTakenPixelsBlendItAndTheOthersKeepTheirBits) {
    const size_t n = backdrops().size();
    const std::vector<Rgba> before = mixed_pixels(13, n);
    std::vector<float> coverage(n);
    std::vector<int32_t> take(n);
    for (size_t i = 0; i < n; ++i) {
        coverage[i] = i % 5 == 0 ? 0.f : float(i % 256) / 255.f;
        // Runs of taken and untaken pixels of many lengths, and single pixels.
        take[i] = ((i / 3) % 4 == 0 || i % 11 == 0 || (i > 500 && i < 600)) ? -1 : 0;
    }
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
        for (const BlendMode mode : {BlendMode::Normal, BlendMode::Multiply, BlendMode::Screen, BlendMode::Color,
                                     BlendMode::Difference, BlendMode::DarkerColor}) {
            for (const bool with_take : {true, false}) {
                for (const size_t first : {size_t(0), size_t(1), size_t(5), size_t(16)}) {
                    for (size_t count = 0; first + count <= n && count <= 40; ++count) {
                        std::vector<Rgba> got = before;
                        blend_row_over_from_kernel(&got[first].r, &backdrops()[first].r,
                                                   with_take ? take.data() + first : nullptr, &sources()[first].r,
                                                   coverage.data() + first, count, mode, 0.9f);
                        for (size_t i = 0; i < n; ++i) {
                            Rgba want = before[i];
                            if (i >= first && i < first + count && (!with_take || take[i])) {
                                want = backdrops()[i];
                                blend_pixel_over(want, sources()[i], mode, coverage[i] * 0.9f);
                            }
                            ASSERT_TRUE(same_bits(got[i], want)) << "mode " << int(mode) << " take " << with_take
                                                                 << " row " << first << "+" << count << " at " << i;
                        }
                    }
                }
            }
        }
    });
}

TEST(BlendRowKernels, ThePortableTargetIsAmongThoseTested) { EXPECT_TRUE(test::has_portable_target(blend_rows_compiled_targets())); }

// Every pair of 8-bit levels, over a partly covered backdrop and an opaque one: the integer
// forms of the modes on whole vectors.
TEST(BlendRowKernels, EveryPairOfLevelsGivesThePerPixelBits) {
    std::vector<Rgba> dst0, src;
    for (int32_t a = 0; a < 256; ++a)
        for (int32_t x = 0; x < 256; ++x) {
            dst0.push_back({float(a) / 255.f, float(255 - a) / 255.f, float((a * 7) & 255) / 255.f,
                            (a + x) % 3 == 0 ? 1.f : float(x) / 255.f});
            src.push_back({float(x) / 255.f, float((x * 5) & 255) / 255.f, float(a) / 255.f, float(a) / 255.f});
        }
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
        for (int m = 0; m < kBlendModeCount; ++m) {
            std::vector<Rgba> rows = dst0;
            blend_rows(rows, src, BlendMode(m), 204.f / 255.f);
            for (size_t i = 0; i < rows.size(); ++i) {
                Rgba want = dst0[i];
                blend_pixel_over(want, src[i], BlendMode(m), 204.f / 255.f);
                ASSERT_TRUE(same_bits(rows[i], want)) << "mode " << m << " at " << i;
            }
        }
    });
}

// Signed zeros, values a hair either side of zero and levels, over opaque, partly covered and
// empty backdrops: a −0 that the per-pixel code turns into +0 by way of an integer must come
// out +0 from the vectors too, or a pixel's bits would depend on whether it fell in a row's
// vector part or its tail.
TEST(BlendRowKernels, SignedZerosGiveThePerPixelBits) {
    const float values[] = {-0.f, 0.f, -1e-6f, 1e-6f, 1.f / 255.f, 1.f, 0.5f, 128.f / 255.f};
    const float alphas[] = {1.f, 0.6f, 153.f / 255.f, 0.f, -0.f, 1.f / 255.f};
    std::vector<Rgba> dst0, src;
    for (float d : values)
        for (float c : values)
            for (float da : alphas)
                for (float sa : alphas) {
                    dst0.push_back({d, c, d, da});
                    src.push_back({c, d, -0.f, sa});
                }
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
        for (int m = 0; m < kBlendModeCount; ++m)
            for (float factor : {1.f, 0.8f, 204.f / 255.f}) {
                std::vector<Rgba> over = dst0, masked = dst0;
                blend_rows(over, src, BlendMode(m), factor);
                blend_rows_masked(masked, src, BlendMode(m), factor);
                for (size_t i = 0; i < dst0.size(); ++i) {
                    Rgba want = dst0[i];
                    blend_pixel_over(want, src[i], BlendMode(m), factor);
                    ASSERT_TRUE(same_bits(over[i], want)) << "over, mode " << m << " factor " << factor << " at " << i;
                    want = dst0[i];
                    blend_pixel_with_coverage(want, src[i], BlendMode(m), factor);
                    ASSERT_TRUE(same_bits(masked[i], want)) << "masked, mode " << m << " factor " << factor << " at " << i;
                }
            }
    });
}

}  // namespace
}  // namespace orvane
