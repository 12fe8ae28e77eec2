#include "pixels/blend/blend_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "pixels/blend/dissolve.h"
#include "pixels/blend/pixel_compositing.h"

namespace orvane {
namespace {

bool same_bits(const Rgba& x, const Rgba& y) { return std::memcmp(&x, &y, sizeof(Rgba)) == 0; }

// A fixed mix of pixels: levels, values off the levels, transparent, opaque and out-of-range
// alphas, so that every compositing path is met.
std::vector<Rgba> sample_pixels(uint32_t seed, size_t n) {
    std::vector<Rgba> out(n);
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    auto value = [&]() -> float {
        const uint32_t r = next();
        switch (r % 4) {
            case 0: return float(r % 256) / 255.f;          // a level
            case 1: return float(r % 10000) / 9999.f;      // mostly off the levels
            case 2: return (r & 1) ? 1.f : 0.f;
            default: return float(r % 1000) / 1000.f;
        }
    };
    for (Rgba& p : out) {
        p = {value(), value(), value(), value()};
        if (next() % 16 == 0) p.a = 1.25f;  // clamped by the compositing
    }
    return out;
}

TEST(BlendRows, EqualsBlendPixelOverOnEveryPixel) {
    const std::vector<Rgba> dst0 = sample_pixels(1, 997);
    const std::vector<Rgba> src = sample_pixels(2, 997);
    for (int m = 0; m < kBlendModeCount; ++m) {
        for (float factor : {1.f, 0.5f, 128.f / 255.f, 0.f, 1.7f}) {
            std::vector<Rgba> rows = dst0;
            blend_rows(rows, src, BlendMode(m), factor);
            for (size_t i = 0; i < rows.size(); ++i) {
                Rgba want = dst0[i];
                blend_pixel_over(want, src[i], BlendMode(m), factor);
                ASSERT_TRUE(same_bits(rows[i], want)) << "mode " << m << " factor " << factor << " at " << i;
            }
        }
    }
}

TEST(BlendRowsMasked, EqualsBlendPixelWithCoverageOnEveryPixel) {
    const std::vector<Rgba> dst0 = sample_pixels(3, 997);
    const std::vector<Rgba> src = sample_pixels(4, 997);
    for (int m = 0; m < kBlendModeCount; ++m) {
        for (float factor : {1.f, 0.5f, 128.f / 255.f, 0.f}) {
            std::vector<Rgba> rows = dst0;
            blend_rows_masked(rows, src, BlendMode(m), factor);
            for (size_t i = 0; i < rows.size(); ++i) {
                Rgba want = dst0[i];
                blend_pixel_with_coverage(want, src[i], BlendMode(m), factor);
                ASSERT_TRUE(same_bits(rows[i], want)) << "mode " << m << " factor " << factor << " at " << i;
                ASSERT_EQ(rows[i].a, dst0[i].a);
            }
        }
    }
}

TEST(BlendRows, UnequalSlicesProcessOnlyTheCommonLength) {
    std::vector<Rgba> dst(6, Rgba{0.2f, 0.2f, 0.2f, 1.f});
    const std::vector<Rgba> src(4, Rgba{0.9f, 0.9f, 0.9f, 1.f});
    blend_rows(dst, src, BlendMode::Normal, 1.f);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(dst[i], (Rgba{0.9f, 0.9f, 0.9f, 1.f}));
    for (size_t i = 4; i < 6; ++i) EXPECT_EQ(dst[i], (Rgba{0.2f, 0.2f, 0.2f, 1.f}));
    std::vector<Rgba> short_dst(2, Rgba{0.2f, 0.2f, 0.2f, 1.f});
    dissolve_rows(short_dst, src, 1.f);  // must not read or write past either slice
    blend_rows_masked(short_dst, src, BlendMode::Multiply, 1.f);
    EXPECT_EQ(short_dst.size(), 2u);
}

// The Dissolve rule per pixel, from the threshold of the buffer index.
void dissolve_reference(std::vector<Rgba>& dst, const std::vector<Rgba>& src, float factor) {
    for (size_t i = 0; i < dst.size(); ++i) {
        const float t = dissolve_threshold(int32_t(i & 0xFFFF), int32_t(i >> 16));
        if (src[i].a * factor > t)
            blend_pixel_over(dst[i], {src[i].r, src[i].g, src[i].b, 1.f}, BlendMode::Normal, 1.f);
    }
}

TEST(DissolveRows, EqualsThePerPixelRuleAndIgnoresHowTheBufferIsSliced) {
    // Over 2^17 + 5 pixels the index reaches y = 2 (x = index & 0xFFFF, y = index >> 16).
    const size_t n = (size_t(1) << 17) + 5;
    const std::vector<Rgba> dst0 = sample_pixels(5, n);
    const std::vector<Rgba> src = sample_pixels(6, n);
    for (float factor : {1.f, 0.6f, 0.f}) {
        std::vector<Rgba> want = dst0;
        dissolve_reference(want, src, factor);

        std::vector<Rgba> whole = dst0;
        dissolve_rows(whole, src, factor);
        std::vector<Rgba> sliced = dst0;
        const size_t chunk = 40000;  // slices that cross the y = 1 and y = 2 boundaries
        for (size_t first = 0; first < n; first += chunk) {
            const size_t len = std::min(chunk, n - first);
            dissolve_rows(std::span(sliced).subspan(first, len),
                          std::span<const Rgba>(src).subspan(first, len), factor, first);
        }
        for (size_t i = 0; i < n; ++i) {
            ASSERT_TRUE(same_bits(whole[i], want[i])) << "factor " << factor << " at " << i;
            ASSERT_TRUE(same_bits(sliced[i], want[i])) << "factor " << factor << " at " << i;
        }
    }
}

TEST(DissolveRows, FullWeightDrawsAllButThresholdOne) {
    // Opaque sources at factor 1 over opaque grey: every pixel turns into the source except
    // those whose threshold is exactly 1 (equality does not draw). Index 78545 is x = 13009,
    // y = 1, whose threshold is 1 (see the dissolve threshold table).
    const size_t n = size_t(1) << 17;
    const Rgba grey{0.5f, 0.5f, 0.5f, 1.f};
    const Rgba red{1.f, 0.f, 0.f, 1.f};
    std::vector<Rgba> dst(n, grey);
    const std::vector<Rgba> src(n, red);
    dissolve_rows(dst, src, 1.f);
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        if (dst[i] == grey) {
            ++kept;
            EXPECT_EQ(dissolve_threshold(int32_t(i & 0xFFFF), int32_t(i >> 16)), 1.f) << i;
        } else {
            ASSERT_EQ(dst[i], red) << i;
        }
    }
    EXPECT_EQ(dst[78545], grey);
    EXPECT_GE(kept, 1u);
}

TEST(DissolveRows, ZeroWeightDrawsNothingAndDrawnPixelsAreOpaque) {
    const size_t n = 4096;
    const Rgba clear{0.f, 0.f, 0.f, 0.f};
    std::vector<Rgba> dst(n, clear);
    const std::vector<Rgba> src(n, Rgba{0.2f, 0.4f, 0.6f, 0.f});
    dissolve_rows(dst, src, 1.f);  // alpha 0: weight 0 is never above a threshold
    for (const Rgba& p : dst) ASSERT_EQ(p, clear);
    const std::vector<Rgba> half(n, Rgba{0.2f, 0.4f, 0.6f, 0.5f});
    dissolve_rows(dst, half, 1.f);
    size_t drawn = 0;
    for (const Rgba& p : dst) {
        if (p == clear) continue;
        ++drawn;
        ASSERT_EQ(p, (Rgba{0.2f, 0.4f, 0.6f, 1.f}));  // full alpha, not the source's 0.5
    }
    EXPECT_NEAR(double(drawn) / double(n), 0.5, 0.05);
}

}  // namespace
}  // namespace orvane
