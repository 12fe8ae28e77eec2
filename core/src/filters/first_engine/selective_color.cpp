/*
 * Adds up, for each colour channel, what the nine ranges take from it and subtracts the sum from
 * the original value. The settings are parsed once into a table, and each pixel then gets range
 * weights from the order of its channels and runs through the table rows that apply to it. The
 * order of the range names, the table rows and the weights is shared by index and must change
 * together.
 */
#include "filters/first_engine/selective_color.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "filters/filter_region.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {
namespace {

constexpr const char* kRanges[9] = {"reds",  "yellows", "greens",   "cyans", "blues",
                                    "magentas", "whites", "neutrals", "blacks"};
constexpr const char* kInks[4] = {"cyan", "magenta", "yellow", "black"};

double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// The tolerance is a thousandth of a level, enough for float error in a stored n / 255.
bool on_eight_bit_grid(double v) { return std::abs(v * 255.0 - std::round(v * 255.0)) < 0.001; }

// How far each range reaches a pixel, clamped to 0 … 1.
std::array<double, 9> range_weights(double r, double g, double b) {
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), mid = r + g + b - mx - mn;
    // For (0.8, 0.5, 0.2) reds and yellows get 0.3, neutrals 0.4 and the rest 0 after clamping.
    // When two channels tie for the maximum, the middle value equals it and their primary range
    // gets no weight.
    const std::array<double, 9> w = {r == mx ? mx - mid : 0.0, b == mn ? mid - mn : 0.0, g == mx ? mx - mid : 0.0,
                                     r == mn ? mid - mn : 0.0, b == mx ? mx - mid : 0.0, g == mn ? mid - mn : 0.0,
                                     (mn - 0.5) * 2.0,         1.0 - std::abs(mx - 0.5) - std::abs(mn - 0.5),
                                     (0.5 - mx) * 2.0};
    std::array<double, 9> out{};
    for (size_t i = 0; i < 9; ++i) out[i] = std::clamp(w[i], 0.0, 1.0);
    return out;
}

// The amount one range takes from a channel of value v with adjustment p, already
// weighted by w; in whole levels on 8-bit pixels.
double channel_removal(double v, double p, double w, bool absolute, bool eight_bit) {
    if (eight_bit) {
        // Relative example: v 0.6 is t 153 with ink 102; p 0.5 gives a divisor of 170, the ink
        // becomes 153, and at full weight 51 levels, or 0.2, are removed.
        const double t = std::round(255.0 * v), ink = 255.0 - t;
        double d;
        if (absolute) d = sign(p) * std::floor(std::abs(p) * 255.0 + 0.5);
        else if (p >= 0) d = std::ceil(ink * 255.0 / std::max(std::floor(255.0 / (p + 1.0) + 0.5), 1.0) - 0.5) - ink;
        else d = std::ceil(std::floor((p + 1.0) * 255.0 + 0.5) * ink / 255.0 - 0.5) - ink;
        // The limits keep the channel within 0 … 255, and rounding comes after the weight so that
        // the result is still a whole level.
        return std::round(std::clamp(d, t - 255.0, t) * w) / 255.0;
    }
    const double ink = 1.0 - v;
    double d;
    if (absolute) d = sign(p) * std::floor(std::abs(p) * 255.0 + 0.5) / 255.0;
    else if (p >= 0) d = ink * 255.0 / std::max(std::floor(255.0 / (p + 1.0) + 0.5), 1.0) - ink;
    else d = std::floor((p + 1.0) * 255.0 + 0.5) * ink / 255.0 - ink;
    return std::clamp(d, v - 1.0, v) * w;
}

}  // namespace

SelectiveColorSettings selective_color_settings(const ParamMap& params) {
    SelectiveColorSettings s;
    for (size_t range = 0; range < 9; ++range)
        for (size_t ink = 0; ink < 4; ++ink)
            s.table[range][ink] =
                param_or_zero(params, std::string(kRanges[range]) + "_" + kInks[ink]) / 100.f;
    const float colors = param_or_zero(params, "colors");
    const size_t sel = colors > 0.f ? size_t(std::min(colors, 8.f)) : 0;
    // This runs even when the dialog keys are absent, which sets the chosen row to 0; without
    // `colors` that row is the reds.
    for (size_t ink = 0; ink < 4; ++ink) s.table[sel][ink] = param_or_zero(params, kInks[ink]) / 100.f;
    s.absolute = param_or_zero(params, "method") >= 0.5f;
    return s;
}

Rgba selective_color_pixel(const Rgba& pixel, const SelectiveColorSettings& settings) {
    const double v[3] = {pixel.r, pixel.g, pixel.b};
    const bool eight_bit = on_eight_bit_grid(v[0]) && on_eight_bit_grid(v[1]) && on_eight_bit_grid(v[2]);
    const std::array<double, 9> weights = range_weights(v[0], v[1], v[2]);
    // Each range is measured against the original channel value, not against what earlier ranges
    // left.
    double removed[3] = {0, 0, 0};
    for (size_t range = 0; range < 9; ++range) {
        const std::array<float, 4>& row = settings.table[range];
        const double w = weights[range];
        if (w <= 0.0 || (row[0] == 0.f && row[1] == 0.f && row[2] == 0.f && row[3] == 0.f)) continue;
        // Amounts snap to whole percents, and black multiplies the other inks: cyan 50 % with
        // black 20 % gives 1.5 · 1.2 − 1 = 0.8.
        const double kk = std::round(100.0 * double(row[3])) / 100.0 + 1.0;
        for (size_t c = 0; c < 3; ++c) {
            const double p = (std::round(100.0 * double(row[c])) / 100.0 + 1.0) * kk - 1.0;
            removed[c] += channel_removal(v[c], p, w, settings.absolute, eight_bit);
        }
    }
    // Each removal is limited on its own, but several ranges can add up past the limits, hence the
    // final clamp.
    return Rgba{float(std::clamp(v[0] - removed[0], 0.0, 1.0)), float(std::clamp(v[1] - removed[1], 0.0, 1.0)),
                float(std::clamp(v[2] - removed[2], 0.0, 1.0)), pixel.a};
}

ApplyOpResult selective_color_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                    const OpContext&) {
    const SelectiveColorSettings settings = selective_color_settings(params);
    return map_layer_pixels_in_selection(tiles, selection, [&settings](float* rgba, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            float* p = rgba + 4 * i;
            const Rgba out = selective_color_pixel(Rgba{p[0], p[1], p[2], p[3]}, settings);
            p[0] = out.r;
            p[1] = out.g;
            p[2] = out.b;
        }
    });
}

}  // namespace orvane
