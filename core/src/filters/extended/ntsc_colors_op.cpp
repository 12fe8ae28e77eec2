/*
 * Limits a colour by its proportions: the colour is scaled until its strongest channel is 255, and
 * the weakest and middle channels then address a table of limits. The table holds one row per
 * channel ordering and whole step of the weakest channel, indexed by the middle channel's step,
 * and is built once on first use. Lookups blend the four surrounding entries, with 256 standing
 * for no limit since no channel reaches it. A colour over its limit has its channels scaled by one
 * factor, which keeps their proportions up to rounding.
 */
#include "filters/extended/ntsc_colors_op.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pixels/tile_pixel_walk.h"

namespace orvane {

namespace {

// One row of the limit table: the limits of middle steps first … last (0 = no limit).
struct LimitRow {
    // first is the middle step that limits[0] belongs to.
    int32_t ordering = 0, coarse = 0, first = 0;
    std::vector<uint8_t> limits;
};

// (step, limit) anchors joined linearly, rounded to whole limits.
std::vector<uint8_t> joined(const std::vector<std::pair<int32_t, int32_t>>& anchors) {
    std::vector<uint8_t> out;
    // A segment leaves out its end step, which the next segment or the final push adds, so joints
    // are not doubled. {195, 254} to {255, 234} gives 61 entries, with 244 at step 225. Needs at
    // least one anchor, in increasing steps.
    for (size_t k = 0; k + 1 < anchors.size(); ++k) {
        const auto [s0, v0] = anchors[k];
        const auto [s1, v1] = anchors[k + 1];
        for (int32_t s = s0; s < s1; ++s)
            out.push_back(uint8_t(std::lround(v0 + double(v1 - v0) * double(s - s0) / double(s1 - s0))));
    }
    out.push_back(uint8_t(anchors.back().second));
    return out;
}

std::vector<uint8_t> constant(int32_t count, uint8_t v) { return std::vector<uint8_t>(size_t(count), v); }

std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The twenty rows; the long ones run smoothly between the ends and peaks that define them.
std::vector<LimitRow> build_rows() {
    // Concatenated parts must add up to consecutive steps: ordering 2, coarse 1 holds step 1, then
    // 135 zeros for steps 2 … 136, then 137 … 255. A wrong count shifts the limits after it.
    return {
        {0, 0, 0, {181, 204, 213, 221, 227, 232, 237, 242, 246, 251}},
        {0, 1, 1, {217, 228, 236, 244, 250}},
        {0, 2, 2, {233, 242, 250}},
        {0, 3, 3, {247}},
        {1, 0, 0, {210, 242}},
        {1, 1, 1, {253}},
        {2, 0, 0, joined({{0, 210}, {18, 230}, {43, 230}, {255, 181}})},
        {2, 1, 1, concat({{253}, constant(135, 0), joined({{137, 254}, {255, 218}})})},
        {2, 2, 195, joined({{195, 254}, {255, 234}})},
        {2, 3, 236, joined({{236, 254}, {255, 247}})},
        {3, 0, 145, joined({{145, 254}, {255, 181}})},
        {3, 1, 205, joined({{205, 254}, {255, 218}})},
        {3, 2, 228, joined({{228, 254}, {255, 234}})},
        {3, 3, 246, {254, 254, 253, 252, 251, 251, 250, 249, 248, 247}},
        {4, 0, 198, joined({{198, 254}, {255, 210}})},
        {4, 1, 253, {254, 254, 253}},
        {5, 0, 0, joined({{0, 181}, {72, 230}, {113, 230}, {255, 210}})},
        {5, 1, 1, concat({joined({{1, 217}, {22, 254}}), constant(225, 0), {254}, joined({{249, 254}, {255, 253}})})},
        {5, 2, 2, {233, 237, 241, 244, 246, 248, 251, 253, 254}},
        {5, 3, 3, {247, 250, 254}},
    };
}

const LimitRow* find_row(int32_t ordering, int32_t coarse) {
    // Initialised once even when several threads arrive together; the rows are const afterwards,
    // so the returned pointers stay valid.
    static const std::vector<LimitRow> rows = build_rows();
    for (const LimitRow& row : rows)
        if (row.ordering == ordering && row.coarse == coarse) return &row;
    return nullptr;
}

int32_t channel_ordering(float r, float g, float b) {
    // Orderings by descending channel: 0 is r g b, 1 g r b, 2 g b r, 3 b g r, 4 b r g, 5 r b g.
    // The first match wins on ties, so greys are 0.
    if (g <= r && b <= g) return 0;
    if (g >= r && b <= r) return 1;
    if (b <= g && b >= r) return 2;
    if (g >= r && b >= g) return 3;
    if (g <= r && b >= r) return 4;
    if (b <= r && b >= g) return 5;
    return 0;
}

// The weakest and middle channels of each ordering, as indices of (r, g, b).
constexpr int32_t kWeakest[6] = {2, 2, 0, 0, 1, 1};
// Together with the weakest channels these must match the case order of the function above.
constexpr int32_t kMiddle[6] = {1, 0, 2, 1, 0, 2};

}  // namespace

float ntsc_limit_lookup(int32_t ordering, int32_t coarse, int32_t middle) {
    // From the fourth step of the weakest channel on, no colour is limited.
    if (coarse >= 4) return 256.f;
    // The middle channel cannot lie below the weakest, so the step is raised to it; blending
    // toward coarse + 1 can ask for such a pair.
    middle = std::min(std::max(middle, coarse), 255);
    const LimitRow* row = find_row(ordering, coarse);
    if (!row || middle < row->first || middle >= row->first + int32_t(row->limits.size())) return 256.f;
    const uint8_t v = row->limits[size_t(middle - row->first)];
    return v == 0 ? 256.f : float(v);
}

std::array<float, 3> ntsc_safe_color(float r, float g, float b) {
    const std::array<float, 3> in{r, g, b};
    float c[3];
    for (size_t k = 0; k < 3; ++k) c[k] = std::clamp(in[k] * 255.f, 0.f, 255.f);
    const float m = std::max({c[0], c[1], c[2]});
    if (!(m > 0.f)) return in;
    const int32_t o = channel_ordering(c[0], c[1], c[2]);
    // The weakest channel as it would be with the strongest at 255: (100, 50, 1) gives 2.55.
    const float gm = c[kWeakest[o]] * 255.f / m;
    if (gm >= 4.f) return in;
    const float lm = c[kMiddle[o]] * 255.f / m;
    const int32_t cr = int32_t(std::floor(gm)), t = int32_t(std::floor(lm));
    const float fr = gm - float(cr), ft = lm - float(t);
    // The next step is held at 255, where the fraction is zero anyway.
    const int32_t t1 = std::min(t + 1, 255);
    const float base = ntsc_limit_lookup(o, cr, t);
    const float v = base + (ntsc_limit_lookup(o, cr, t1) - base) * ft;
    float h = v;
    // On a whole step the next coarse row has no influence and is not read.
    if (fr > 0.f) {
        const float a = ntsc_limit_lookup(o, cr + 1, t), bb = ntsc_limit_lookup(o, cr + 1, t1);
        // Linear first along the middle channel, then toward the next coarse row. Next to an entry
        // without a limit the 256 blends in, so limits fade out gradually.
        h = v + fr * (ft * (bb - a) + a - v);
    }
    // Colours within the limit return the caller's own values, neither clamped nor rounded.
    if (!(m > h)) return in;
    std::array<float, 3> out;
    // Pure red has weakest and middle 0 and the limit 181, so it becomes 181/255 = 0.71. Changed
    // colours land on multiples of 1/255.
    for (size_t k = 0; k < 3; ++k) out[k] = std::floor(c[k] * (h / m) + 0.5f) / 255.f;
    return out;
}

void ntsc_colors_pixel(float* rgba) {
    const std::array<float, 3> c = ntsc_safe_color(rgba[0], rgba[1], rgba[2]);
    for (size_t k = 0; k < 3; ++k) rgba[k] = c[k];
}

ApplyOpResult ntsc_colors_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap&,
                                const OpContext&) {
    return map_layer_pixels_in_selection(tiles, selection, [](float* rgba, size_t count) {
        for (size_t i = 0; i < count; ++i) ntsc_colors_pixel(rgba + i * 4);
    });
}

}  // namespace orvane
