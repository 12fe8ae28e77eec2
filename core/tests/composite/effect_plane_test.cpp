// The effect plane operations on small planes with values worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "composite/effect_plane.h"
#include "pixels/blur/blur_rows_kernel.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

EffectPlane impulse(size_t w, size_t h, size_t x, size_t y) {
    EffectPlane p = filled_plane(w, h, 0.f);
    p.at(x, y) = 1.f;
    return p;
}

// An opaque square [x0, x1) × [y0, y1).
EffectPlane square(size_t w, size_t h, size_t x0, size_t y0, size_t x1, size_t y1) {
    EffectPlane p = filled_plane(w, h, 0.f);
    for (size_t y = y0; y < y1; ++y)
        for (size_t x = x0; x < x1; ++x) p.at(x, y) = 1.f;
    return p;
}

TEST(EffectPlane, OffsetMovesRightAndDownAndShiftsInZeros) {
    EffectPlane p = filled_plane(4, 3, 0.f);
    for (size_t i = 0; i < p.values.size(); ++i) p.values[i] = float(i + 1);
    const EffectPlane r = offset_alpha_plane(p, 1, 1);
    EXPECT_EQ(r.at(0, 0), 0.f);
    EXPECT_EQ(r.at(1, 1), p.at(0, 0));
    EXPECT_EQ(r.at(3, 2), p.at(2, 1));
    const EffectPlane l = offset_alpha_plane(p, -2, 0);
    EXPECT_EQ(l.at(0, 0), p.at(2, 0));
    EXPECT_EQ(l.at(2, 0), 0.f);
    for (int32_t d : {4, -4, 1000, INT32_MAX, INT32_MIN}) {
        const EffectPlane z = offset_alpha_plane(p, d, 0);
        for (float v : z.values) EXPECT_EQ(v, 0.f) << d;
        const EffectPlane zy = offset_alpha_plane(p, 0, d);
        for (float v : zy.values) EXPECT_EQ(v, 0.f) << d;
    }
}

TEST(EffectPlane, GrowSpreadsBySteppedDistances) {
    const EffectPlane g = grow_alpha_plane(impulse(9, 9, 4, 4), 2.f);
    EXPECT_EQ(g.at(4, 4), 1.f);
    EXPECT_EQ(g.at(5, 4), 1.f);       // edge neighbour
    EXPECT_EQ(g.at(5, 5), 1.f);       // diagonal
    EXPECT_EQ(g.at(6, 4), 1.f);       // two straight steps
    EXPECT_NEAR(g.at(6, 5), 0.763932f, 1e-6f);  // knight's step
    EXPECT_EQ(g.at(7, 4), 0.f);       // distance 3
    EXPECT_EQ(grow_alpha_plane(impulse(3, 3, 1, 1), 0.f), impulse(3, 3, 1, 1));
    // A half-covered pixel is no seed but keeps its own value.
    EffectPlane soft = filled_plane(3, 1, 0.f);
    soft.at(0, 0) = 0.4f;
    EXPECT_EQ(grow_alpha_plane(soft, 1.f).at(0, 0), 0.4f);
}

TEST(EffectPlane, SmallBlurKeepsAlmostEverythingOnThePixel) {
    const EffectPlane b = blur_alpha_plane(impulse(7, 7, 3, 3), 0.5f);
    const float sigma = 0.5f / 2.29999995f;
    const float w = std::exp(-1.f / (2.f * sigma * sigma));
    EXPECT_NEAR(w, 0.0000254f, 0.000001f);
    const float c = 1.f / (1.f + 2.f * w);
    EXPECT_NEAR(b.at(3, 3), c * c, 1e-7f);
    EXPECT_NEAR(b.at(4, 3), c * (w / (1.f + 2.f * w)), 1e-9f);
    EXPECT_EQ(b.at(5, 3), 0.f);
}

TEST(EffectPlane, TentBlurWeights) {
    // Size 1 is one tap; size 2 weighs 0.25, 0.5, 0.25 per direction.
    EXPECT_EQ(blur_alpha_plane(impulse(5, 5, 2, 2), 1.f), impulse(5, 5, 2, 2));
    const EffectPlane two = blur_alpha_plane(impulse(5, 5, 2, 2), 2.f);
    EXPECT_FLOAT_EQ(two.at(2, 2), 0.25f);
    EXPECT_FLOAT_EQ(two.at(3, 2), 0.125f);
    EXPECT_FLOAT_EQ(two.at(3, 3), 0.0625f);
    EXPECT_EQ(two.at(4, 2), 0.f);
    // Called directly, a size below 1 leaves values as they are; 2.5 weighs
    // 2.5, 1.5, 0.5 over 6.5.
    EXPECT_EQ(blur_alpha_plane_large(impulse(5, 5, 2, 2), 0.6f).values, impulse(5, 5, 2, 2).values);
    const EffectPlane row = blur_alpha_plane_large(impulse(9, 1, 4, 0), 2.5f);
    // The single row also passes the column tent, whose centre weight is 2.5 / 6.5.
    const float k0 = 2.5f / 6.5f;
    EXPECT_NEAR(row.at(4, 0), k0 * k0, 1e-6f);
    EXPECT_NEAR(row.at(5, 0), 1.5f / 6.5f * k0, 1e-6f);
    EXPECT_NEAR(row.at(6, 0), 0.5f / 6.5f * k0, 1e-6f);
    EXPECT_EQ(row.at(7, 0), 0.f);
}

TEST(EffectPlane, BlurDarkensNearTheBorder) {
    const EffectPlane b = blur_alpha_plane(filled_plane(6, 6, 1.f), 2.f);
    EXPECT_FLOAT_EQ(b.at(0, 3), 0.75f);
    EXPECT_FLOAT_EQ(b.at(0, 0), 0.5625f);
    EXPECT_FLOAT_EQ(b.at(3, 3), 1.f);
    const EffectPlane empty = blur_alpha_plane(filled_plane(0, 4, 1.f), 3.f);
    EXPECT_EQ(empty.width, 0u);
    EXPECT_TRUE(empty.values.empty());
    EXPECT_TRUE(blur_alpha_plane(filled_plane(0, 4, 1.f), 0.5f).values.empty());
    EXPECT_TRUE(blur_alpha_plane(filled_plane(0, 4, 1.f), 12.f).values.empty());
}

TEST(EffectPlane, WholeLargeSizesRunAsBoxSumsWithTheTentsValues) {
    // Size 9: k(j) = (9 − j) / 81; the box pair gives the same tent away from borders.
    const EffectPlane b = blur_alpha_plane_large(impulse(41, 41, 20, 20), 9.f);
    EXPECT_NEAR(b.at(20, 20), 1.f / 81.f, 1e-7f);
    EXPECT_NEAR(b.at(23, 20), 6.f * 9.f / 6561.f, 1e-7f);
    EXPECT_NEAR(b.at(23, 22), 6.f * 7.f / 6561.f, 1e-7f);
    EXPECT_NEAR(b.at(28, 20), 1.f * 9.f / 6561.f, 1e-7f);
    EXPECT_NEAR(b.at(29, 20), 0.f, 1e-7f);
    // Sum kept: the whole impulse is still there.
    double sum = 0;
    for (float v : b.values) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-5);
    // Non-whole sizes above 9 take the direct tent.
    const EffectPlane c = blur_alpha_plane_large(impulse(41, 41, 20, 20), 9.5f);
    float total = 9.5f;
    for (int j = 1; j < 10; ++j) total += 2.f * (9.5f - float(j));
    EXPECT_NEAR(c.at(20, 20), (9.5f / total) * (9.5f / total), 1e-7f);
}

// The tent's box pair over one line, one float sum carried from end to end.
std::vector<float> box_pair_line(std::vector<float> a, int64_t n) {
    const int64_t h = n / 2, len = int64_t(a.size());
    const float inv = 1.f / float(n);
    auto pass = [&](const std::vector<float>& in, int64_t lo, int64_t hi) {
        std::vector<float> out(in.size());
        float sum = 0.f;
        for (int64_t j = std::max<int64_t>(lo, 0); j <= std::min<int64_t>(hi, len - 1); ++j) sum = sum + in[size_t(j)];
        for (int64_t i = 0; i < len; ++i) {
            out[size_t(i)] = inv * sum;
            if (i + 1 + hi >= 0 && i + 1 + hi < len) sum = sum + in[size_t(i + 1 + hi)];
            if (i + lo >= 0 && i + lo < len) sum = sum - in[size_t(i + lo)];
        }
        return out;
    };
    return pass(pass(a, -h, n - 1 - h), -(n - 1 - h), h);
}

// The column pass runs on vector lanes: every target gives the bits of the box pair run
// down each column alone, at the plane's edges, in a last narrow block of columns and for a
// window longer than the column.
TEST(EffectPlane, BoxSumTentGivesTheLinePassBitsOnEveryVectorTarget) {
    struct Case {
        size_t width, height, size;
    };
    for (const Case c : {Case{150, 37, 9}, Case{67, 23, 10}, Case{5, 40, 31}, Case{130, 6, 12}}) {
        EffectPlane p = filled_plane(c.width, c.height, 0.f);
        uint32_t state = 12345;
        for (float& v : p.values) {
            state = state * 1664525u + 1013904223u;
            v = float(state >> 8) / float(1 << 24);  // awkward fractions: sums round at every step
        }
        std::vector<float> want(p.values.size());
        {
            EffectPlane rows = filled_plane(c.width, c.height, 0.f);
            for (size_t y = 0; y < c.height; ++y) {
                std::vector<float> line(p.values.begin() + std::ptrdiff_t(y * c.width),
                                        p.values.begin() + std::ptrdiff_t((y + 1) * c.width));
                line = box_pair_line(line, int64_t(c.size));
                std::copy(line.begin(), line.end(), rows.values.begin() + std::ptrdiff_t(y * c.width));
            }
            for (size_t x = 0; x < c.width; ++x) {
                std::vector<float> column(c.height);
                for (size_t y = 0; y < c.height; ++y) column[y] = rows.at(x, y);
                column = box_pair_line(column, int64_t(c.size));
                for (size_t y = 0; y < c.height; ++y) want[y * c.width + x] = column[y];
            }
        }
        test::for_each_vector_target(blur_rows_compiled_targets(), [&](int64_t) {
            const EffectPlane got = blur_alpha_plane_large(p, float(c.size));
            ASSERT_EQ(got.values.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                uint32_t a = 0, b = 0;
                std::memcpy(&a, &got.values[i], 4);
                std::memcpy(&b, &want[i], 4);
                ASSERT_EQ(a, b) << c.width << "x" << c.height << " size " << c.size << " at " << i;
            }
        });
    }
}

TEST(EffectPlane, SmoothingAveragesRightAndBelow) {
    EffectPlane p = filled_plane(3, 2, 0.f);
    p.at(2, 1) = 1.f;
    const EffectPlane same = smooth_alpha_plane_2x2(p, false);
    EXPECT_EQ(same, p);
    const EffectPlane s = smooth_alpha_plane_2x2(p, true);
    EXPECT_NEAR(s.at(1, 0), 1.f / 9.f, 1e-6f);
    EXPECT_NEAR(s.at(2, 0), 1.f / 3.f, 1e-6f);  // right neighbour is the pixel itself
    EXPECT_NEAR(s.at(1, 1), 1.f / 3.f, 1e-6f);
    EXPECT_NEAR(s.at(2, 1), 1.f, 1e-6f);
    EXPECT_EQ(s.at(0, 0), 0.f);
}

TEST(EffectPlane, PreciseGlowFallsOffFromTheShape) {
    const EffectPlane p = precise_glow_plane(square(30, 30, 10, 10, 20, 20), 0.f, 10.f);
    EXPECT_EQ(p.at(15, 15), 0.5f);
    EXPECT_NEAR(p.at(23, 15), 0.5f * (1.f - 4.f / 11.f), 1e-6f);
    EXPECT_EQ(p.at(29, 29), 0.f);
    EXPECT_EQ(precise_glow_plane(square(40, 1, 0, 0, 1, 1), 0.f, 10.f).at(11, 0), 0.f);
    // Spread holds the full value out to spread × size.
    const EffectPlane s = precise_glow_plane(square(30, 30, 10, 10, 20, 20), 0.5f, 10.f);
    EXPECT_EQ(s.at(24, 15), 0.5f);
    EXPECT_NEAR(s.at(26, 15), 0.5f * (1.f - 2.f / 6.f), 1e-6f);
}

TEST(EffectPlane, ChamferDistances) {
    EffectPlane seeds = filled_plane(7, 7, kUnreachedDistance);
    const EffectPlane none = distance_transform_chamfer(7, 7, seeds);
    for (float v : none.values) EXPECT_EQ(v, kUnreachedDistance);
    seeds.at(3, 3) = 0.f;
    const EffectPlane d = distance_transform_chamfer(7, 7, seeds);
    EXPECT_EQ(d.at(3, 3), 0.f);
    EXPECT_EQ(d.at(6, 3), 3.f);
    EXPECT_FLOAT_EQ(d.at(4, 4), 1.4142135f);
    EXPECT_FLOAT_EQ(d.at(5, 4), 2.236068f);
    EXPECT_FLOAT_EQ(d.at(6, 6), 3.f * 1.4142135f);
    // Seeds carry their own start values.
    EffectPlane offset = filled_plane(3, 1, kUnreachedDistance);
    offset.at(0, 0) = 0.5f;
    EXPECT_FLOAT_EQ(distance_transform_chamfer(3, 1, offset).at(2, 0), 2.5f);
}

TEST(EffectPlane, CoverageDistanceStartsEdgesAtTheirSubPixelDistance) {
    const EffectPlane empty = coverage_distance_plane(filled_plane(5, 5, 0.00005f));
    for (float v : empty.values) EXPECT_EQ(v, kUnreachedDistance);
    EffectPlane p = square(12, 3, 0, 0, 5, 3);
    for (size_t y = 0; y < 3; ++y) p.at(5, y) = 0.5f;  // a half-covered edge column
    const EffectPlane d = coverage_distance_plane(p);
    EXPECT_EQ(d.at(2, 1), 0.f);
    EXPECT_FLOAT_EQ(d.at(5, 1), 0.5f);
    EXPECT_FLOAT_EQ(d.at(6, 1), 1.5f);  // the edge's start 0.5 beats the covered pixel two away
    EXPECT_FLOAT_EQ(d.at(8, 1), 3.5f);
}

}  // namespace
}  // namespace orvane
