// Tiles carried onto a smaller grid: box means at a level as the canvas averages its
// texels (colours weighted by alpha, alpha the plain mean over the box's pixels inside
// the area, edge boxes cut by the area), and samples at chosen points.
#include "pixels/level_reduce.h"

#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "pixels/vector_target.h"

namespace orvane {
namespace {

// A map over 300 × 260 (two tiles a side) with a value pattern, every third pixel half
// transparent, nothing outside the area but one pixel that must be left out.
TileMap pattern() {
    TileMap t;
    for (int32_t y = 0; y < 260; ++y)
        for (int32_t x = 0; x < 300; ++x)
            t.write_pixel(x, y, Rgba{float(x % 7) / 7.f, float(y % 5) / 5.f, float((x + y) % 3) / 3.f,
                                     (x + y) % 3 == 0 ? 0.5f : 1.f});
    t.write_pixel(300, 0, Rgba{1.f, 1.f, 1.f, 1.f});  // outside the area
    return t;
}

// The box mean the canvas makes of one texel, worked out pixel by pixel.
Rgba box_mean(const TileMap& t, int32_t ox, int32_t oy, int32_t step, int32_t w, int32_t h) {
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f, n = 0.f;
    for (int32_t y = oy * step; y < std::min(h, oy * step + step); ++y)
        for (int32_t x = ox * step; x < std::min(w, ox * step + step); ++x) {
            const Rgba p = t.read_pixel(x, y);
            r += p.r * p.a;
            g += p.g * p.a;
            b += p.b * p.a;
            a += p.a;
            n += 1.f;
        }
    return a > 0.f ? Rgba{r / a, g / a, b / a, a / n} : Rgba{0.f, 0.f, 0.f, 0.f};
}

TEST(LevelReduce, EveryPixelIsTheMeanOfItsBoxInsideTheArea) {
    const TileMap source = pattern();
    for (const uint8_t level : {uint8_t(1), uint8_t(2), uint8_t(4)}) {
        SCOPED_TRACE(int(level));
        const int32_t step = 1 << level;
        const TileMap reduced = reduce_tiles_to_level(source, 300, 260, level);
        const int32_t rw = int32_t(size_at_level(300, level)), rh = int32_t(size_at_level(260, level));
        EXPECT_EQ(rw, (300 + step - 1) / step);
        for (int32_t y = 0; y < rh + 1; ++y)
            for (int32_t x = 0; x < rw + 1; ++x) {
                const Rgba got = reduced.read_pixel(x, y);
                const Rgba want = x < rw && y < rh ? box_mean(source, x, y, step, 300, 260) : Rgba{0.f, 0.f, 0.f, 0.f};
                ASSERT_EQ(got.r, want.r) << x << "," << y;
                ASSERT_EQ(got.g, want.g) << x << "," << y;
                ASSERT_EQ(got.b, want.b) << x << "," << y;
                ASSERT_EQ(got.a, want.a) << x << "," << y;
            }
    }
}

TEST(LevelReduce, MasksAreMeanedAndPointsSampled) {
    MaskTiles mask;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) mask.write_value(x, y, float(x) / 10.f);
    const MaskTiles reduced = reduce_mask_to_level(mask, 10, 10, 1);
    EXPECT_FLOAT_EQ(reduced.read_value(0, 0), 0.05f);  // (0 + 0.1) / 2
    EXPECT_FLOAT_EQ(reduced.read_value(4, 4), 0.85f);
    EXPECT_EQ(reduced.read_value(5, 0), 0.f);

    const TileMap source = pattern();
    const std::vector<int32_t> xs{0, 299, 257, 3}, ys{259, 0, 128};
    const TileMap sampled = sample_tiles_at(source, xs, ys);
    for (size_t j = 0; j < ys.size(); ++j)
        for (size_t i = 0; i < xs.size(); ++i) {
            const Rgba want = source.read_pixel(xs[i], ys[j]), got = sampled.read_pixel(int32_t(i), int32_t(j));
            EXPECT_EQ(got.r, want.r);
            EXPECT_EQ(got.a, want.a);
        }
    EXPECT_EQ(sample_mask_at(mask, xs, ys).read_value(3, 2), 0.f);  // (3, 128) is outside the mask's values
    EXPECT_FLOAT_EQ(sample_mask_at(mask, std::vector<int32_t>{7}, std::vector<int32_t>{2}).read_value(0, 0), 0.7f);
}

// The box sums of the plain loop the vector kernels must match bit for bit: colours
// weighted by clamp01(alpha) in row order, one division each.
void plain_rgba_box(const TileMap& t, int32_t ox, int32_t oy, int32_t step, int32_t w, int32_t h, float* o) {
    float sr = 0.f, sg = 0.f, sb = 0.f, sa = 0.f;
    const int32_t x0 = ox * step, x1 = std::min(w, x0 + step), y0 = oy * step, y1 = std::min(h, y0 + step);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const Rgba p = t.read_pixel(x, y);
            const float a = clamp01(p.a);
            sr += p.r * a;
            sg += p.g * a;
            sb += p.b * a;
            sa += a;
        }
    const float n = float((x1 - x0) * (y1 - y0));
    o[0] = o[1] = o[2] = 0.f;
    if (sa > 0.f) {
        o[0] = sr / sa;
        o[1] = sg / sa;
        o[2] = sb / sa;
    }
    o[3] = sa / n;
}

float plain_mask_box(const MaskTiles& m, int32_t ox, int32_t oy, int32_t step, int32_t w, int32_t h) {
    float sum = 0.f;
    const int32_t x0 = ox * step, x1 = std::min(w, x0 + step), y0 = oy * step, y1 = std::min(h, y0 + step);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) sum += m.read_value(x, y);
    return sum / float((x1 - x0) * (y1 - y0));
}

// Values that take the odd paths: NaN, both zeros, denormals, alpha outside [0, 1], huge.
float awkward(uint32_t i) {
    constexpr float kValues[] = {std::numeric_limits<float>::quiet_NaN(), -0.f, 0.f, 1e-42f, -1e-40f, 1.5f, -0.25f,
                                 0.75f, 3e38f, 1.f, 0.5f, 1e-45f, 0.1f, 0.3f, -3e38f, 2.f};
    const uint32_t h = (i * 2654435761u) >> 7;
    return h % 3 == 0 ? kValues[h % 16] : float(h % 1000) / 999.f;
}

TEST(LevelReduce, EveryVectorTargetGivesThePlainLoopsBits) {
    // 517 × 301: partial tiles on both sides and a partial box at every level; one tile left
    // out so that its reduced block stays empty, another fully transparent.
    constexpr int32_t w = 517, h = 301;
    TileMap source;
    MaskTiles mask;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (tile_of(x) == 1 && tile_of(y) == 1) continue;
            const uint32_t i = uint32_t(y * w + x) * 4;
            const bool clear = tile_of(x) == 2 && tile_of(y) == 0;
            source.write_pixel(x, y, Rgba{awkward(i), awkward(i + 1), awkward(i + 2), clear ? 0.f : awkward(i + 3)});
            mask.write_value(x, y, awkward(i + 5));
        }
    const std::vector<std::string> targets = runnable_vector_targets();
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        ASSERT_TRUE(force_vector_target(target).ok()) << target;
        for (const uint8_t level : {uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(4)}) {
            SCOPED_TRACE(target + " level " + std::to_string(level));
            const int32_t step = 1 << level;
            const TileMap reduced = reduce_tiles_to_level(source, w, h, level);
            const MaskTiles reduced_mask = reduce_mask_to_level(mask, w, h, level);
            const int32_t rw = int32_t(size_at_level(w, level)), rh = int32_t(size_at_level(h, level));
            for (int32_t y = 0; y < rh; ++y)
                for (int32_t x = 0; x < rw; ++x) {
                    const bool absent = tile_of(x * step) == 1 && tile_of(y * step) == 1;
                    float want[4] = {0.f, 0.f, 0.f, 0.f};
                    if (!absent) plain_rgba_box(source, x, y, step, w, h, want);
                    const Rgba got = reduced.read_pixel(x, y);
                    const float have[4] = {got.r, got.g, got.b, got.a};
                    for (int c = 0; c < 4; ++c)
                        ASSERT_EQ(std::bit_cast<uint32_t>(have[c]), std::bit_cast<uint32_t>(want[c]))
                            << x << "," << y << " channel " << c << ": " << have[c] << " vs " << want[c];
                    const float want_mask = absent ? 0.f : plain_mask_box(mask, x, y, step, w, h);
                    ASSERT_EQ(std::bit_cast<uint32_t>(reduced_mask.read_value(x, y)), std::bit_cast<uint32_t>(want_mask))
                        << x << "," << y;
                }
        }
    }
    hwy::SetSupportedTargetsForTest(0);
}

}  // namespace
}  // namespace orvane
