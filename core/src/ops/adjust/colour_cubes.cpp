/*
 * Builds sixteen byte cubes on first use, blends two neighbouring ones into a float cube for the
 * requested amount, and looks pixels up in the result. Blending is done once per setting, so a
 * pixel costs one tetrahedral lookup per cube present. The builder, the blend and the lookup share
 * one lattice layout, with red as the slowest index and a shorter last step, and must change
 * together.
 */
#include "ops/adjust/colour_cubes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numeric.h"
#include "pixels/channel_rules.h"

namespace orvane {
namespace {

constexpr size_t kCubeBytes = kCubePoints * 3;

// The last step would be 256, so it is held at 255; the final cell is therefore 7 levels wide
// instead of 8, which the lookup allows for.
double lattice_level(size_t n) { return n == 32 ? 255.0 : double(8 * n); }

// The built-in cubes are the content of this program: saturation scales each colour away
// from (or toward) its luma; vibrance does the same with a strength that fades as the
// colour is already saturated (raising) or that spares the dullest colours (lowering).
// The factor is held where a channel would leave 0 … 255, so hues do not shift.
std::vector<uint8_t> make_cube(CubeKind kind, bool raising, size_t strength) {
    // Strength index 0 … 3 gives t = 0.25, 0.5, 0.75, 1. At t = 1, lowering saturation has factor
    // 0 and leaves pure luma, while raising vibrance has factor 2 near grey and 1 at full
    // saturation.
    const double t = 0.25 * double(strength + 1);
    std::vector<uint8_t> out(kCubeBytes);
    size_t i = 0;
    for (size_t r = 0; r < kCubeSide; ++r)
        for (size_t g = 0; g < kCubeSide; ++g)
            for (size_t b = 0; b < kCubeSide; ++b) {
                const double c[3] = {lattice_level(r), lattice_level(g), lattice_level(b)};
                const double y = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
                const double sat = (std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]})) / 255.0;
                double f;
                if (kind == CubeKind::Saturation)
                    f = raising ? 1.0 + t : 1.0 - t;
                else
                    f = raising ? 1.0 + t * (1.0 - sat) : 1.0 - t * (1.0 - 0.5 * sat);
                for (double v : c) {
                    // Limits the shared factor so that no channel passes 0 or 255. For (200, 104,
                    // 104) luma is 132.7; a factor of 2 would take red to 267, so it drops to
                    // about 1.817 and the result is (255, 81, 81). Testing v against y first also
                    // avoids a division by zero.
                    if (v > y) f = std::min(f, (255.0 - y) / (v - y));
                    if (v < y) f = std::min(f, y / (y - v));
                }
                for (double v : c) out[i++] = uint8_t(std::clamp(std::round(y + (v - y) * f), 0.0, 255.0));
            }
    return out;
}

const std::array<std::vector<uint8_t>, 16>& builtin_cubes() {
    // A function-local static is initialised once, even when several threads arrive together, and
    // the spans handed out stay valid because the arrays are never changed afterwards.
    static const std::array<std::vector<uint8_t>, 16> cubes = [] {
        std::array<std::vector<uint8_t>, 16> all;
        for (size_t k = 0; k < 2; ++k)
            for (size_t up = 0; up < 2; ++up)
                for (size_t s = 0; s < 4; ++s)
                    all[(k * 2 + up) * 4 + s] = make_cube(k == 0 ? CubeKind::Vibrance : CubeKind::Saturation, up == 0, s);
        return all;
    }();
    return cubes;
}

// Serves as the lower cube for amounts below the first strength, so a small amount blends away
// from the unchanged colour.
float identity_value(size_t point, size_t channel) {
    const size_t r = point / (kCubeSide * kCubeSide), g = point / kCubeSide % kCubeSide, b = point % kCubeSide;
    const size_t n = channel == 0 ? r : channel == 1 ? g : b;
    return n == 32 ? 1.f : float(8 * n) / 255.f;
}

}  // namespace

std::span<const uint8_t> builtin_color_cube(CubeKind kind, bool raising, size_t strength) {
    // Must match the fill order in builtin_cubes: lowering saturation at strength index 2 is group
    // 3, cube 14.
    const size_t group = (kind == CubeKind::Vibrance ? 0 : 2) + (raising ? 0 : 1);
    return builtin_cubes()[group * 4 + std::min<size_t>(strength, 3)];
}

std::optional<ColorCube> blend_color_lut(CubeKind kind, float amount) {
    const float a = std::clamp(amount, -100.f, 100.f);
    // Written as a negation so that a NaN amount also gives no cube.
    if (!(std::fabs(a) >= 0.5f)) return std::nullopt;
    const bool raising = a > 0.f;
    const float q = std::fabs(a) / 25.f;
    // An amount of 60 gives q = 2.4, level 2 and weight 0.4, between the cubes of 50 and 75. At
    // 100 the level is held at 3 and the weight becomes 1, which is the strongest cube itself.
    const size_t level = size_t(std::min(std::floor(q), 3.f));
    const float w = q - float(level);
    float weight = w;
    // Bends the first lowering step upwards while keeping its ends: −10 has w = 0.4, which becomes
    // 0.484 for vibrance and 0.46 for saturation. At −25 the level moves to 1 with weight 0, so
    // the curve joins without a jump.
    if (a < 0.f && level == 0) weight = w + (1.f - w) * w * (kind == CubeKind::Vibrance ? 0.35f : 0.25f);
    const std::span<const uint8_t> upper = builtin_color_cube(kind, raising, level);
    const std::optional<std::span<const uint8_t>> lower =
        level == 0 ? std::nullopt : std::optional(builtin_color_cube(kind, raising, level - 1));
    ColorCube cube;
    cube.rgb.resize(kCubeBytes);
    for (size_t i = 0; i < kCubeBytes; ++i) {
        const float lo = lower ? float((*lower)[i]) / 255.f : identity_value(i / 3, i % 3);
        const float hi = float(upper[i]) / 255.f;
        cube.rgb[i] = lo + (hi - lo) * weight;
    }
    return cube;
}

Rgba apply_color_cube(const ColorCube& cube, const Rgba& p) {
    const float in[3] = {p.r, p.g, p.b};
    size_t cell[3];
    float frac[3];
    for (size_t c = 0; c < 3; ++c) {
        const float v = clamp01_nan_zero(in[c]) * 255.f;
        // Holding the cell at 31 or below keeps the far corner, one step up on each axis, inside
        // the cube.
        cell[c] = std::min<size_t>(size_t(std::floor(v / 8.f)), 31);
        const float lo = float(8 * cell[c]), hi = cell[c] == 31 ? 255.f : lo + 8.f;
        frac[c] = clamp01((v - lo) / (hi - lo));
    }
    // Channels by fraction, largest first; ties keep red, green, blue order.
    std::array<size_t, 3> order{0, 1, 2};
    // The walk from the near to the far corner steps along the axis with the largest fraction
    // first. Fractions 0.2, 0.9, 0.5 step green, blue, red and weight the four corners 0.1, 0.4,
    // 0.3, 0.2. A grey has equal fractions, so only the two corners on the grey diagonal count.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return frac[a] > frac[b]; });
    constexpr size_t kStride[3] = {kCubeSide * kCubeSide, kCubeSide, 1};
    size_t at = cell[0] * kStride[0] + cell[1] * kStride[1] + cell[2] * kStride[2];
    const float* c0 = &cube.rgb[at * 3];
    at += kStride[order[0]];
    const float* c1 = &cube.rgb[at * 3];
    at += kStride[order[1]];
    const float* c2 = &cube.rgb[at * 3];
    at += kStride[order[2]];
    const float* c3 = &cube.rgb[at * 3];
    const float f1 = frac[order[0]], f2 = frac[order[1]], f3 = frac[order[2]];
    float out[3];
    for (size_t c = 0; c < 3; ++c)
        out[c] = clamp01(c0[c] + f1 * (c1[c] - c0[c]) + f2 * (c2[c] - c1[c]) + f3 * (c3[c] - c2[c]));
    return {out[0], out[1], out[2], p.a};
}

Rgba vibrance_pixel(const std::optional<ColorCube>& vibrance, const std::optional<ColorCube>& saturation,
                    const Rgba& p) {
    // Saturation reads the colour vibrance has already changed, so the order matters. With neither
    // cube the pixel passes through without being clamped.
    Rgba out = p;
    if (vibrance) out = apply_color_cube(*vibrance, out);
    if (saturation) out = apply_color_cube(*saturation, out);
    return out;
}

}  // namespace orvane
