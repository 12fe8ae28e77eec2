/*
 * Computes small pattern images from formulas: draw calls a shade function with each pixel's
 * centre and position and packs the returned colour into a float RGBA array. The geometric shapes
 * fit a whole number of times into their image, so copies laid side by side join up.
 * default_patterns gathers the list in its fixed order, building each noise object before the
 * shade that reads it, since rows are shaded in parallel.
 */
#include "presets/builtin_patterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "base/parallel.h"
#include "pixels/rgb.h"
#include "presets/value_noise.h"

namespace orvane {
namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

float unit(float v) { return std::clamp(v, 0.f, 1.f); }
// Suits inputs of 0 and above, which is what the callers pass; a negative one would keep its sign,
// the case wrap01 corrects.
float frac(float v) { return v - std::trunc(v); }
float wrap01(float v) {
    float w = std::fmod(v, 1.f);
    if (w < 0.f) w += 1.f;
    return w;
}

Rgba grey(float g) { return Rgba{g, g, g, 1.f}; }

// A width × height pattern whose pixel at (u, v), the pixel centre as a fraction of the
// size, is shade(u, v); rows are drawn on the pool, each writing its own pixels.
template <class Shade>
Pattern draw(std::string name, uint32_t width, uint32_t height, Shade shade) {
    Pattern p{std::move(name), width, height, std::vector<float>(size_t(width) * height * 4)};
    parallel_for_index(height, [&](size_t r) {
        const float v = (float(r) + 0.5f) / float(height);
        for (uint32_t c = 0; c < width; ++c) {
            const float u = (float(c) + 0.5f) / float(width);
            const Rgba px = shade(u, v, c, uint32_t(r));
            float* out = &p.pixels[(r * width + c) * 4];
            out[0] = px.r;
            out[1] = px.g;
            out[2] = px.b;
            out[3] = px.a;
        }
    });
    return p;
}

Rgba bricks(float u, float v, const NoiseGrid& noise) {
    const float p = frac(2.f * v);
    const float q = 2.f * std::min(p, 1.f - p);
    const float row = std::floor(2.f * v);
    // Odd rows shift by half a brick. At u 0.9 in row 1 the sum is 2.3, which wraps to 0.3 of the
    // way along a brick.
    const float s = wrap01(2.f * u + 0.5f * row);
    const float z = std::min(s, 1.f - s);
    // m is 0 in the mortar and 1 on the brick: the ramp starts at 0.015 from a joint and ends at
    // 0.04. q was doubled, so horizontal joints are half as thick as vertical ones.
    const float m = unit(std::min(q, z) * 40.f - 0.6f);
    const float r = unit(noise.at(u, v));
    const float br = 0.66f - 0.1f * r, bg = 0.30f - 0.06f * r, bb = 0.22f - 0.04f * r;
    return Rgba{0.8f + m * (br - 0.8f), 0.8f + m * (bg - 0.8f), 0.8f + m * (bb - 0.8f), 1.f};
}

Rgba weave(float u, float v) {
    const int64_t a = int64_t(std::floor(4.f * v));
    const int64_t b = int64_t(std::floor(4.f * u));
    // Four cells each way is an even count, so the alternation carries on across the tile's
    // border.
    const bool even = (a + b) % 2 == 0;
    const float s = even ? 0.55f + 0.35f * std::sin(std::numbers::pi_v<float> * frac(4.f * v))
                         : 0.55f + 0.35f * std::sin(std::numbers::pi_v<float> * frac(4.f * u));
    const Rgb base = even ? Rgb{0.95f, 0.85f, 0.60f} : Rgb{0.75f, 0.65f, 0.45f};
    return Rgba{base.r * s, base.g * s, base.b * s, 1.f};
}

}  // namespace

Pattern hexagon_pattern() {
    std::vector<std::array<float, 2>> centres;
    // Two rows of 48.5 and one column of 56 make up the 56 × 97 tile. The centres outside it are
    // needed so that border pixels measure against the neighbouring copy's cells.
    const float rows[] = {-48.5f, 0.f, 48.5f, 97.f, 145.5f};
    for (float y : rows) {
        const bool odd = y == -48.5f || y == 48.5f || y == 145.5f;
        const float xs_odd[] = {-28.f, 28.f, 84.f, 140.f};
        const float xs_even[] = {-56.f, 0.f, 56.f, 112.f};
        for (float x : odd ? xs_odd : xs_even) centres.push_back({x, y});
    }
    return draw("Hexagons", 56, 97, [&](float, float, uint32_t c, uint32_t r) {
        const float px = float(c) + 0.5f, py = float(r) + 0.5f;
        float d1 = std::numeric_limits<float>::max(), d2 = d1;
        for (const auto& centre : centres) {
            const float d = std::hypot(px - centre[0], py - centre[1]);
            if (d < d1) {
                d2 = d1;
                d1 = d;
            } else if (d < d2) {
                d2 = d;
            }
        }
        // The gap between the two distances is 0 on a border. Gaps up to 0.4 pixels give the full
        // line, 1.0 gives half, and 1.6 or more none.
        const float t = unit((d1 - d2 + 1.6f) / 1.2f);
        return grey(0.9f - 0.4f * t);
    });
}

std::vector<Pattern> default_patterns() {
    std::vector<Pattern> out;
    out.push_back(draw("Checkerboard", 32, 32, [](float u, float v, uint32_t, uint32_t) {
        return grey((u < 0.5f) != (v < 0.5f) ? 0.85f : 0.55f);
    }));
    out.push_back(draw("Stripes", 32, 32, [](float u, float, uint32_t, uint32_t) { return grey(u < 0.5f ? 0.9f : 0.6f); }));
    out.push_back(draw("Diagonal Lines", 32, 32, [](float u, float v, uint32_t, uint32_t) {
        const float t = unit((0.12f - std::abs(std::fmod(u + v, 1.f) - 0.5f)) * 60.f);
        return grey(0.92f - 0.47f * t);
    }));
    out.push_back(draw("Polka Dots", 32, 32, [](float u, float v, uint32_t, uint32_t) {
        const float t = unit((0.22f - std::hypot(u - 0.5f, v - 0.5f)) * 60.f);
        return grey(0.92f - 0.57f * t);
    }));
    out.push_back(draw("Grid", 32, 32, [](float u, float v, uint32_t, uint32_t) {
        const float e = std::min({u, 1.f - u, v, 1.f - v});
        // At 32 pixels only the outermost rows and columns reach the ramp: their centres are 0.016
        // from the edge, the next ones 0.047. Tiled, the lines are two pixels wide.
        const float t = unit((0.04f - e) * 80.f);
        return grey(0.95f - 0.35f * t);
    }));
    const NoiseGrid brick_noise(41, 8);
    out.push_back(draw("Bricks", 64, 64, [&](float u, float v, uint32_t, uint32_t) { return bricks(u, v, brick_noise); }));
    out.push_back(hexagon_pattern());
    out.push_back(draw("Weave", 64, 64, [](float u, float v, uint32_t, uint32_t) { return weave(u, v); }));
    const Fbm canvas_fbm(43);
    out.push_back(draw("Canvas", 64, 64, [&](float u, float v, uint32_t, uint32_t) {
        // 32 waves over 64 pixels put each sample on a crest or trough: column 0 gives 1, column 1
        // gives −1. The product thus brightens only pixels with even row and column; another size
        // would change the weave.
        const float g = ((std::sin(32.f * kTwoPi * u) * 0.5f + 0.5f) * (std::sin(32.f * kTwoPi * v) * 0.5f + 0.5f)) * 0.08f +
                        0.78f + canvas_fbm.at(u, v) * 0.08f;
        return Rgba{g, 0.97f * g, 0.9f * g, 1.f};
    }));
    const Fbm paper_fbm(47);
    const NoiseGrid paper_noise(48, 32);
    out.push_back(draw("Paper", 64, 64, [&](float u, float v, uint32_t, uint32_t) {
        const float g = (paper_fbm.at(u, v) - 0.5f) * 0.16f + 0.88f + (paper_noise.at(u, v) - 0.5f) * 0.08f;
        return Rgba{g, g, 0.97f * g, 1.f};
    }));
    const Fbm wood_fbm(53);
    out.push_back(draw("Wood Grain", 64, 64, [&](float u, float v, uint32_t, uint32_t) {
        const float s = std::sin((6.f * u + 0.6f * wood_fbm.at(u, v)) * kTwoPi) * 0.5f + 0.5f;
        // s stays at 0 or above, as a fractional power needs.
        const float t = unit(std::pow(s, 1.5f));
        return Rgba{0.62f - 0.17f * t, 0.42f - 0.14f * t, 0.24f - 0.09f * t, 1.f};
    }));
    const NoiseGrid fine_noise(59, 64);
    out.push_back(draw("Noise", 64, 64, [&](float u, float v, uint32_t, uint32_t) {
        return grey(fine_noise.at(u, v) * 0.5f + 0.35f);
    }));
    const Fbm cloud_fbm(61);
    out.push_back(draw("Clouds", 64, 64, [&](float u, float v, uint32_t, uint32_t) {
        // Noise below about 0.115 gives plain blue and above about 0.885 nearly white.
        const float t = unit(cloud_fbm.at(u, v) * 1.3f - 0.15f);
        return Rgba{0.45f + 0.52f * t, 0.6f + 0.38f * t, 0.85f + 0.15f * t, 1.f};
    }));
    out.push_back(default_pattern());
    return out;
}

}  // namespace orvane
