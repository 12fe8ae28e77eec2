/*
 * Holds three independent adjustments, each with a step that turns parameters into settings and a
 * pixel function that uses them. Channel Mixer applies a matrix, Black & White weighs the spread
 * between channels by hue sector, and Photo Filter scales the pixel in XYZ. The settings are
 * prepared once so that pixel functions do no map lookups. Missing keys read as 0, which for a
 * flag means off.
 */
#include "ops/adjust/colour_mix_pixels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numeric.h"
#include "pixels/blend/blend_formulas.h"
#include "pixels/blend/blend_nonseparable.h"
#include "pixels/channel_rules.h"
#include "pixels/hue_saturation.h"

namespace orvane {
namespace {

float param(const ParamMap& params, const std::string& key) {
    const auto it = params.find(key);
    return it == params.end() ? 0.f : it->second;
}

// The stored "color" parameter indexes this table, so the order of the rows is part of the saved
// settings, and index 20 is taken to mean a custom colour.
constexpr uint8_t kPhotoFilterPresets[20][3] = {
    {236, 138, 0},  {250, 150, 0}, {235, 177, 19}, {0, 109, 255}, {0, 93, 255},   {0, 181, 255}, {234, 26, 26},
    {243, 132, 23}, {249, 227, 28}, {25, 201, 25}, {29, 203, 234}, {29, 53, 234}, {155, 29, 234}, {227, 24, 227},
    {172, 122, 51}, {255, 0, 0},   {0, 34, 205},  {0, 140, 0},   {255, 213, 0},  {0, 194, 177}};

}  // namespace

ChannelMixerMatrix channel_mixer_matrix(const ParamMap& params) {
    const bool mono = param(params, "monochrome") >= 0.5f;
    ChannelMixerMatrix m;
    const char* rows[3] = {"r", "g", "b"};
    const char* sources[4] = {"r", "g", "b", "c"};
    for (size_t o = 0; o < 3; ++o)
        for (size_t k = 0; k < 4; ++k) {
            // In monochrome all three rows read the same "m" keys, so the outputs are equal. Both
            // number forms are kept because the pixel function picks one per pixel.
            const float v = param(params, std::string(mono ? "m" : rows[o]) + sources[k]) / 100.f;
            m.f[o][k] = v;
            m.i[o][k] = to_fixed10(v);
        }
    return m;
}

Rgba channel_mixer_pixel(const ChannelMixerMatrix& m, const Rgba& p) {
    const float in[3] = {p.r, p.g, p.b};
    float out[3];
    if (rgb_on_8bit_grid(in)) {
        const int64_t x[3] = {to_8bit_level(p.r), to_8bit_level(p.g), to_8bit_level(p.b)};
        for (size_t o = 0; o < 3; ++o) {
            const auto& r = m.i[o];
            // The 512 is half of 1024 and rounds the shift to nearest; the constant is scaled by
            // 255 to match the levels. Percentages 40, 40, 20 become 409, 409, 204, and white
            // gives 261122, which shifts down to 255 despite the truncated weights.
            const int64_t s = r[0] * x[0] + r[1] * x[1] + r[2] * x[2] + r[3] * 255 + 512;
            const int64_t v = s < 0 ? 0 : std::min<int64_t>(s >> 10, 255);
            out[o] = float(v) / 255.f;
        }
    } else {
        for (size_t o = 0; o < 3; ++o) {
            const auto& r = m.f[o];
            out[o] = clamp01(r[0] * p.r + r[1] * p.g + r[2] * p.b + r[3]);
        }
    }
    return {out[0], out[1], out[2], p.a};
}

Rgb3 tint_color_from_hsb(const ParamMap& params) {
    return hsv_to_rgb(param(params, "tint_hue") / 360.f, param(params, "tint_saturation") / 100.f,
                      param(params, "tint_brightness") / 100.f);
}

BlackWhiteSettings black_white_settings(const ParamMap& params) {
    BlackWhiteSettings s;
    const char* keys[6] = {"reds", "yellows", "greens", "cyans", "blues", "magentas"};
    for (size_t i = 0; i < 6; ++i) s.weights[i] = param(params, keys[i]) / 100.f;
    s.tint = param(params, "tint") >= 0.5f;
    // The tint colour stays black when tint is off, and the pixel function does not read it then.
    if (s.tint) s.tint_color = tint_color_from_hsb(params);
    return s;
}

Rgba black_white_pixel(const BlackWhiteSettings& s, const Rgba& p) {
    const float r = p.r, g = p.g, b = p.b;
    const auto& w = s.weights;  // reds, yellows, greens, cyans, blues, magentas
    float grey;
    // Each branch is one ordering of the channels: (largest − middle) times a primary weight, plus
    // (middle − smallest) times a secondary weight, plus the smallest. For (0.8, 0.5, 0.2) with
    // reds 0.4 and yellows 0.6 that is 0.12 + 0.18 + 0.2 = 0.5. A grey has no differences, so it
    // keeps its value whatever the weights; on a tie the differing term is zero and neighbouring
    // branches agree.
    if (r >= g) {
        if (r >= b)
            grey = g >= b ? (r - g) * w[0] + (g - b) * w[1] + b : (r - b) * w[0] + (b - g) * w[5] + g;
        else
            grey = (b - r) * w[4] + (r - g) * w[5] + g;
    } else if (g >= b) {
        grey = r >= b ? (g - r) * w[2] + (r - b) * w[1] + b : (g - b) * w[2] + (b - r) * w[3] + r;
    } else {
        grey = (b - g) * w[4] + (g - r) * w[3] + r;
    }
    float y = clamp01(grey);
    if (!s.tint) return {y, y, y, p.a};
    const float in[3] = {r, g, b};
    // Only the tinted path rounds the grey to a level, and only for input on the 8-bit grid; an
    // untinted grey has already been returned unrounded.
    if (rgb_on_8bit_grid(in)) y = round_half_away(255.f * y) / 255.f;
    const Rgb c = set_luminosity_clip(Rgb{s.tint_color[0], s.tint_color[1], s.tint_color[2]}, y);
    return {c.r, c.g, c.b, p.a};
}

std::array<uint8_t, 3> photo_filter_preset(size_t index) {
    const auto& c = kPhotoFilterPresets[std::min<size_t>(index, 19)];
    return {c[0], c[1], c[2]};
}

Rgb3 photo_filter_color(const ParamMap& params) {
    // Negative and missing values select the first preset. From 20 on, the custom components are
    // returned as stored, already fractions and not clamped here.
    const int32_t index = round_to_i32(std::max(param(params, "color"), 0.f));
    if (index >= 20) return {param(params, "color_r"), param(params, "color_g"), param(params, "color_b")};
    const auto c = photo_filter_preset(size_t(index));
    return {float(c[0]) / 255.f, float(c[1]) / 255.f, float(c[2]) / 255.f};
}

Rgb3 photo_filter_gains(const Rgb3& filter_color, float density) {
    const Rgb3 f = rgb_to_xyz_d50(srgb_to_linear(filter_color));
    // White is 1 in linear light as well, so it needs no decoding. Dividing by it makes a white
    // filter give gains of 1 at any density; a ratio of 0.6 at density 0.25 gives 1 − 0.25 · 0.4 =
    // 0.9.
    const Rgb3 w = rgb_to_xyz_d50({1.f, 1.f, 1.f});
    Rgb3 gains{};
    for (size_t i = 0; i < 3; ++i) gains[i] = 1.f - density * (1.f - f[i] / w[i]);
    return gains;
}

PhotoFilterSettings photo_filter_settings(const ParamMap& params) {
    return {photo_filter_gains(photo_filter_color(params), param(params, "density") / 100.f),
            param(params, "preserve") >= 0.5f};
}

Rgba photo_filter_pixel(const PhotoFilterSettings& s, const Rgba& p) {
    Rgb3 xyz = rgb_to_xyz_d50(srgb_to_linear(Rgb3{p.r, p.g, p.b}));
    for (size_t i = 0; i < 3; ++i) xyz[i] *= s.gains[i];
    Rgb3 c = matrix3_times_vector(kXyzD50ToLinearSrgb, xyz);
    for (float& v : c) v = linear_to_srgb_nonnegative(v);
    const float in[3] = {p.r, p.g, p.b};
    // The snap comes before the luminosity step, so that for 8-bit input the blend works from
    // whole levels. The clamp waits until the end, because the matrix and the blend can both leave
    // 0 … 1.
    if (rgb_on_8bit_grid(in))
        for (float& v : c) v = snap_to_8bit_grid(v);
    Rgb out{c[0], c[1], c[2]};
    if (s.preserve) out = blend_mode_result(BlendMode::Luminosity, out, Rgb{p.r, p.g, p.b});
    return {clamp01(out.r), clamp01(out.g), clamp01(out.b), p.a};
}

}  // namespace orvane
