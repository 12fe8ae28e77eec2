/*
 * Settings are read once into a master triple plus a list of active hue ranges, and each pixel
 * then takes one of three routes. Colorize rebuilds the colour from lightness alone with a fixed
 * hue; without ranges the master values are applied directly; otherwise every range adds its
 * share, weighted by the pixel's own hue. Angles are mostly in degrees here, while the master hue
 * is held as a fraction of a turn and converted where the two meet.
 */
#include "ops/adjust/hue_saturation_adjust.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numeric.h"
#include "pixels/hue_saturation.h"

namespace orvane {
namespace {

float param(const ParamMap& params, const std::string& key) {
    const auto it = params.find(key);
    return it == params.end() ? 0.f : it->second;
}

// The colorize hue ramp: the middle channel's level (0 … 255) for each whole degree.
constexpr std::array<uint8_t, 360> kColorizeRamp{
    0,   0,   7,   14,  14,  21,  28,  28,  34,  40,  47,  47,  53,  59,  59,  65,  71,  76,  76,  82,  88,  88,
    93,  99,  104, 104, 110, 115, 115, 121, 126, 132, 132, 137, 142, 142, 148, 153, 159, 159, 165, 170, 170, 176,
    182, 187, 187, 193, 199, 199, 205, 211, 211, 218, 224, 231, 231, 237, 244, 244,
    255, 255, 244, 244, 237, 231, 231, 224, 218, 211, 211, 205, 199, 199, 193, 187, 182, 182, 176, 170, 170, 165,
    159, 153, 153, 148, 142, 142, 137, 132, 126, 126, 121, 115, 115, 110, 104, 104, 99,  93,  88,  88,  82,  76,
    76,  71,  65,  59,  59,  53,  47,  47,  40,  34,  28,  28,  21,  14,  14,  7,
    0,   0,   0,   7,   14,  14,  21,  28,  34,  34,  40,  47,  47,  53,  59,  65,  65,  71,  76,  76,  82,  88,
    88,  93,  99,  104, 104, 110, 115, 115, 121, 126, 132, 132, 137, 142, 142, 148, 153, 159, 159, 165, 170, 170,
    176, 182, 187, 187, 193, 199, 199, 205, 211, 218, 218, 224, 231, 231, 237, 244,
    255, 255, 244, 237, 237, 231, 224, 224, 218, 211, 205, 205, 199, 193, 193, 187, 182, 176, 176, 170, 165, 165,
    159, 153, 148, 148, 142, 137, 137, 132, 126, 121, 121, 115, 110, 110, 104, 99,  93,  93,  88,  82,  82,  76,
    71,  65,  65,  59,  53,  53,  47,  40,  40,  34,  28,  21,  21,  14,  7,   7,
    0,   0,   7,   7,   14,  21,  21,  28,  34,  40,  40,  47,  53,  53,  59,  65,  71,  71,  76,  82,  82,  88,
    93,  99,  99,  104, 110, 110, 115, 121, 126, 126, 132, 137, 137, 142, 148, 148, 153, 159, 165, 165, 170, 176,
    176, 182, 187, 193, 193, 199, 205, 205, 211, 218, 224, 224, 231, 237, 237, 244,
    255, 255, 255, 244, 237, 237, 231, 224, 218, 218, 211, 205, 205, 199, 193, 187, 187, 182, 176, 176, 170, 165,
    165, 159, 153, 148, 148, 142, 137, 137, 132, 126, 121, 121, 115, 110, 110, 104, 99,  93,  93,  88,  82,  82,
    76,  71,  65,  65,  59,  53,  53,  47,  40,  34,  34,  28,  21,  21,  14,  7};

// Which channel takes hi, the ramp value and lo, per sextant of the hue circle.
constexpr int kSextantChannels[6][3] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}, {0, 2, 1}};

Rgba colorize_pixel(const HueSatSettings& s, const Rgba& p) {
    // Lightness as a whole level: extremes of 0.2 and 0.6 give 0.8 · 127.5 = 102. The 0.001 keeps
    // a product that falls just short of an integer from losing a level.
    float l8 = std::floor((std::max({p.r, p.g, p.b}) + std::min({p.r, p.g, p.b})) * 127.5f + 0.001f);
    const float a = s.colorize_lightness;
    // Raising moves a share of the way to 255, lowering the same share of the way to 0, both in
    // whole levels: from 102, an amount of 0.2 gives 132 and −0.2 gives 82.
    if (a > 0.f) l8 += std::floor(a * (255.f - l8) + 0.001f);
    if (a < 0.f) l8 -= std::floor(0.001f - a * l8);
    const float l = l8 / 255.f, sat = s.colorize_saturation;
    // The usual HSL step from lightness and saturation to the largest and smallest channel; their
    // mean stays at l.
    const float hi = l <= 0.5f ? (sat + 1.f) * l : sat + l - sat * l;
    const float lo = 2.f * l - hi;
    int32_t h = s.colorize_hue % 360;
    // The remainder of a negative number is negative in C++, so −30 becomes 330 before it indexes
    // the ramp.
    if (h < 0) h += 360;
    const float ramp = float(kColorizeRamp[size_t(h)]);
    float out[3];
    // Hue 200 falls in sextant 3, so blue takes hi, green the ramp value between the two, and red
    // lo.
    const int* order = kSextantChannels[h / 60];
    out[order[0]] = hi;
    out[order[1]] = lo + ramp * (hi - lo) / 255.f;
    out[order[2]] = lo;
    return {clamp01(out[0]), clamp01(out[1]), clamp01(out[2]), p.a};
}

// The pixel's hue in degrees (0 for a grey).
float hue_degrees(const Rgba& p) {
    const float m = std::max({p.r, p.g, p.b}), d = m - std::min({p.r, p.g, p.b});
    // A nearly grey pixel leaves before the division by d.
    if (d < 0.000001f) return 0.f;
    float h;
    if (p.r == m)
        h = (p.g - p.b) / d + (p.g < p.b ? 6.f : 0.f);
    else if (p.g == m)
        h = (p.b - p.r) / d + 2.f;
    else
        h = (p.r - p.g) / d + 4.f;
    return h * 60.f;
}

float wrap_degrees(float v) {
    float w = std::fmod(v, 360.f);
    if (w < 0.f) w += 360.f;
    return w;
}

float range_weight(const HueSatRange& r, float hue) {
    // Everything is measured from r0, so a range may cross 0 degrees. With bounds 315, 345, 15, 45
    // the distances are 30, 60 and 90; hue 330 weighs 0.5, hue 0 weighs 1 and hue 30 weighs 0.5.
    const float b = wrap_degrees(r.r1 - r.r0), c = wrap_degrees(r.r2 - r.r0), d = wrap_degrees(r.r3 - r.r0);
    const float e = wrap_degrees(hue - r.r0);
    if (e <= b) return b == 0.f ? 1.f : e / b;
    if (e <= c) return 1.f;
    // Reached only with c < e < d, so the divisor is positive.
    if (e < d) return (d - e) / (d - c);
    return 0.f;
}

}  // namespace

std::vector<HueSatRange> collect_hue_sat_ranges(bool colorize, const HueSatTriples& triples, const ParamMap& params) {
    std::vector<HueSatRange> out;
    if (colorize) return out;
    // Starts at 1 because row 0 is the master, which applies to every hue and needs no bounds.
    for (size_t i = 1; i < kHueSatRangeNames.size(); ++i) {
        const auto& t = triples[i];
        // Dropping untouched ranges keeps the list short, and an empty list lets the pixel
        // function skip the hue calculation.
        if (t[0] == 0.f && t[1] == 0.f && t[2] == 0.f) continue;
        const std::string name = kHueSatRangeNames[i];
        out.push_back({t[0], t[1], t[2], param(params, name + "_r0"), param(params, name + "_r1"),
                       param(params, name + "_r2"), param(params, name + "_r3")});
    }
    return out;
}

HueSatSettings hue_saturation_settings(const ParamMap& params) {
    const int64_t edit = std::clamp<int64_t>(round_to_i32(param(params, "edit")), 0, 6);
    HueSatTriples triples{};
    for (size_t i = 0; i < triples.size(); ++i) {
        const std::string name = kHueSatRangeNames[i];
        triples[i] = {param(params, name + "_hue"), param(params, name + "_saturation"),
                      param(params, name + "_lightness")};
    }
    // Must come after the loop and before the master is read: the triple being edited is stored
    // under the plain keys, and with "edit" at 0 it is the master itself.
    triples[size_t(edit)] = {param(params, "hue"), param(params, "saturation"), param(params, "lightness")};
    HueSatSettings s;
    s.colorize = param(params, "colorize") >= 0.5f;
    const auto& master = triples[0];
    s.hue = master[0] / 360.f;
    s.saturation = master[1] / 100.f;
    s.lightness = master[2] / 100.f;
    s.colorize_hue = round_to_i32(double(s.hue) * 360.0);
    const float l = s.lightness;
    // Stored as a signed whole number of levels over 255: −20 percent gives −51 / 255, and 50
    // percent gives 127 / 255.
    s.colorize_lightness = (l > 0.f ? 1.f : l < 0.f ? -1.f : 0.f) * std::floor(std::fabs(l) * 255.f + 0.001f) / 255.f;
    s.colorize_saturation = std::fabs(master[1] / 100.f);
    // A master saturation of 0 colorizes at 0.25, unless "colorize_exact" asks for the 0 to be
    // taken literally, which gives a grey.
    if (master[1] == 0.f && !(param(params, "colorize_exact") >= 0.5f)) s.colorize_saturation = 0.25f;
    s.ranges = collect_hue_sat_ranges(s.colorize, triples, params);
    return s;
}

Rgba hue_saturation_adjust_pixel(const HueSatSettings& s, const Rgba& p) {
    if (s.colorize) return colorize_pixel(s, p);
    if (s.ranges.empty())
        return hue_saturation_pixel(p, s.hue, 0.f, s.lightness, saturation_factor_from_percent(s.saturation));
    // Taken from the unchanged pixel, so each range's weight is independent of what the other
    // ranges do.
    const float pixel_hue = hue_degrees(p);
    float hue = s.hue * 360.f, k = 0.f, sat = saturation_factor_from_percent(s.saturation);
    for (const HueSatRange& r : s.ranges) {
        const float w = range_weight(r, pixel_hue);
        hue += r.hue * w;
        k += r.lightness * w;
        // Hue and lightness add up, but saturation factors multiply, each first drawn toward 1 by
        // its weight: a factor of 1.5 at weight 0.5 contributes 1.25, and at weight 0 it changes
        // nothing.
        sat *= 1.f + (saturation_factor_from_percent(r.saturation / 100.f) - 1.f) * w;
    }
    // The summed range lightness goes in separately from the master's, and the hue returns to a
    // fraction of a turn.
    return hue_saturation_pixel(p, hue / 360.f, k / 100.f, s.lightness, sat);
}

}  // namespace orvane
