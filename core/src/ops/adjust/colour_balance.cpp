/*
 * Works in three stages: the parameters become a 3 × 3 grid of settings, each grid column becomes
 * a pair of tone tables, and each colour channel of a pixel is looked up in the pair of the same
 * index. The costly gamma work happens while the tables are built, so the pixel function only
 * indexes and interpolates. The preserve flag matters in both earlier stages: it shifts the rows
 * in the grid and switches off two of the three gammas in the tables.
 */
#include "ops/adjust/colour_balance.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numeric.h"
#include "pixels/channel_rules.h"

namespace orvane {
namespace {

float param(const ParamMap& params, const std::string& key) {
    const auto it = params.find(key);
    return it == params.end() ? 0.f : it->second;
}

constexpr const char* kTones[3] = {"shadows", "midtones", "highlights"};
constexpr const char* kAxes[3] = {"cyan_red", "magenta_green", "yellow_blue"};

float hundredths(float v) { return round_half_away(100.f * v) / 100.f; }

}  // namespace

ColorBalanceValues color_balance_values(const ParamMap& params) {
    ColorBalanceValues v{};
    for (size_t t = 0; t < 3; ++t)
        for (size_t a = 0; a < 3; ++a) v[t][a] = param(params, std::string(kTones[t]) + "_" + kAxes[a]);
    const int32_t tone = std::clamp(round_to_i32(param(params, "tone")), 0, 2);
    // Must follow the loop above, because the row being edited lives under the plain keys and
    // replaces what the prefixed keys gave. A missing "tone" reads 0, so the plain keys then land
    // in the shadows row.
    for (size_t a = 0; a < 3; ++a) v[size_t(tone)][a] = param(params, kAxes[a]);
    if (param(params, "preserve") >= 0.5f) {
        auto& s = v[0];
        auto& m = v[1];
        auto& h = v[2];
        const float s_max = std::max({s[0], s[1], s[2]});
        const float m_mid = (std::max({m[0], m[1], m[2]}) + std::min({m[0], m[1], m[2]})) / 2.f;
        const float h_min = std::min({h[0], h[1], h[2]});
        // Rows of 30, 0, −10 become 0, −30, −40 in shadows, 20, −10, −20 in midtones and 40, 10, 0
        // in highlights. Shadows thus end at or below zero and highlights at or above it, the
        // signs that move the end points in the tables.
        for (size_t a = 0; a < 3; ++a) {
            s[a] -= s_max;
            m[a] -= m_mid;
            h[a] -= h_min;
        }
    }
    return v;
}

ColorBalanceTables color_balance_tables(float shadows, float midtones, float highlights, bool preserve,
                                        GammaCurve gamma) {
    // Only negative shadows raise the black point and only positive highlights lower the white
    // point: −51 and 51 give 0.2 and 0.8, so an input of 0.5 stays at 0.5. The opposite signs act
    // through the gammas alone.
    const float lo = std::max(-shadows, 0.f) / 255.f;
    const float hi = 1.f - std::max(highlights, 0.f) / 255.f;
    const float gs = preserve ? 1.f : hundredths(std::exp2(shadows / 200.f));
    const float gh = preserve ? 1.f : hundredths(std::exp2(highlights / 200.f));
    // Midtones of 50 give 2^0.5, rounded to 1.41, and 0 gives exactly 1, which the loop below
    // skips.
    const float gm = hundredths(std::exp2(midtones / 100.f));
    const auto entry = [&](float x, bool snap) {
        float a = std::clamp((x - lo) / (hi - lo), 0.f, 1.f);
        if (snap) a = snap_to_8bit_grid(a);
        for (float g : {gh, gs, gm})
            if (g != 1.f) a = gamma(a, g);
        a = clamp01(a);
        return snap ? snap_to_8bit_grid(a) : a;
    };
    ColorBalanceTables t;
    t.coarse.resize(256);
    t.fine.resize(1025);
    for (size_t i = 0; i < 256; ++i) t.coarse[i] = entry(float(i) / 255.f, true);
    for (size_t i = 0; i < 1025; ++i) t.fine[i] = entry(float(i) / 1024.f, false);
    return t;
}

Rgba color_balance_pixel(const std::array<ColorBalanceTables, 3>& tables, const Rgba& p) {
    const float in[3] = {p.r, p.g, p.b};
    float out[3];
    for (size_t c = 0; c < 3; ++c) {
        const float x = in[c];
        const int64_t level = to_8bit_level(x);
        // The level bounds keep the index inside the 256 entries; a value beyond them takes the
        // clamped fine path instead.
        if (on_8bit_grid(x) && level >= 0 && level <= 255) {
            out[c] = tables[c].coarse[size_t(level)];
            continue;
        }
        const float t = clamp01_nan_zero(x) * 1024.f;
        // The cap leaves room for entry i + 1: an input of 1 gives t = 1024, i = 1023 and a
        // fraction of 1, which yields the last entry.
        const size_t i = std::min<size_t>(size_t(std::floor(t)), 1023);
        const auto& f = tables[c].fine;
        out[c] = f[i] + (t - float(i)) * (f[i + 1] - f[i]);
    }
    return {out[0], out[1], out[2], p.a};
}

}  // namespace orvane
