/*
 * Develops each pixel from its straight colour and, where the settings need them, from blurred
 * copies of its luma. The parameters become one set of factors, the content is read with a margin
 * and divided by alpha, and the luma planes are built from that. The planes must be complete
 * before the row tasks start, as these read them and write only their own rows. The stop flag is
 * checked after the planes and again after the rows, so a half-finished buffer is not merged.
 */
#include "filters/first_engine/camera_raw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/parallel.h"
#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"
#include "pixels/colour_transfer.h"
#include "pixels/hue_saturation.h"
#include "pixels/luma_plane.h"

namespace orvane {
namespace {

// Wider than the largest blur radius used here, 18, so where the full margin is read, a mean at
// the edge of the unpadded area has its whole window inside the plane.
constexpr int32_t kMargin = 24;

// Gains and exposure are factors, so 1 is neutral; the slider amounts are neutral at 0.
struct Development {
    std::array<float, 3> gains{1.f, 1.f, 1.f};
    float exposure = 1.f;
    float highlights = 0.f, shadows = 0.f, blacks = 0.f, whites = 0.f;
    float texture = 0.f, clarity = 0.f, contrast = 0.f, dehaze = 0.f, vibrance = 0.f, saturation = 0.f,
          vignette = 0.f;
    int32_t look = 0;
    float amount = 0.f;
    float cx = 0.f, cy = 0.f, radius = 1.f;
};

Development development(const ParamMap& params, const Rect& bounds) {
    const auto fraction = [&](const char* key) { return param_or_zero(params, key) / 100.f; };
    Development d;
    const float t = fraction("temperature"), tint = fraction("tint");
    // Temperature moves red and blue in opposite directions: at 100 the gains are 1.25, 1 and
    // 0.75. Positive tint lowers green, to 0.8 at 100.
    d.gains = {1.f + t / 4.f, 1.f - 0.2f * tint, 1.f - t / 4.f};
    // Exposure counts in stops: 1 doubles the light, -1 halves it, and a missing key gives the
    // neutral 1.
    d.exposure = std::exp2(param_or_zero(params, "exposure"));
    d.highlights = fraction("highlights");
    d.shadows = fraction("shadows");
    d.blacks = fraction("blacks");
    d.whites = fraction("whites");
    d.texture = fraction("texture");
    d.clarity = fraction("clarity");
    d.contrast = fraction("contrast");
    d.dehaze = fraction("dehaze");
    d.vibrance = fraction("vibrance");
    d.saturation = fraction("saturation");
    d.vignette = fraction("vignette");
    const float look = param_or_zero(params, "profile");
    // Capped before the cast because converting a float beyond the int32_t range is undefined.
    // Negative values and NaN give 0; numbers above 8 pass through and develop ignores them.
    d.look = look > 0.f ? int32_t(std::min(look, 1e6f)) : 0;
    d.amount = std::min(fraction("profile_amount"), 2.f);
    // Centre and half diagonal come from the context's rectangle, not the layer's content, so
    // moving or trimming the content leaves the vignette in place. An 800 by 600 rectangle gives a
    // radius of 500; the floor of 1 keeps the later division valid for an empty one.
    d.cx = float(bounds.x) + float(bounds.width) * 0.5f;
    d.cy = float(bounds.y) + float(bounds.height) * 0.5f;
    const float hw = float(bounds.width) / 2.f, hh = float(bounds.height) / 2.f;
    d.radius = std::max(std::sqrt(hw * hw + hh * hh), 1.f);
    return d;
}

float smoothstep_unit(float u) {
    u = std::clamp(u, 0.f, 1.f);
    return (3.f - 2.f * u) * u * u;
}

// Looks 1 to 4 stretch contrast about 0.5, then scale the distance from l, the luma before that
// stretch. In look 2, v = 0.7 with l = 0.5 becomes 0.224 * 1.3 + 0.5 = 0.791. Results may leave 0
// to 1; the caller clamps them.
std::array<float, 3> look_colour(int32_t look, const std::array<float, 3>& c) {
    const float r = c[0], g = c[1], b = c[2];
    const float l = luma_of_rgb(r, g, b);
    std::array<float, 3> out = c;
    for (size_t k = 0; k < 3; ++k) {
        const float v = c[k];
        switch (look) {
            case 1: out[k] = ((v - 0.5f) * 0.85f + 0.5f - l) * 0.85f + l; break;
            case 2: out[k] = ((v - 0.5f) * 1.12f + 0.5f - l) * 1.3f + l; break;
            case 3: {
                // The lift grows with the lead of green or blue over red: a lead of 0.2 gives
                // 1.105, and from two thirds on it stays at 1.35.
                const float lift = 1.f + 0.35f * std::min(1.f, 1.5f * std::max(0.f, std::max(g, b) - r));
                out[k] = lift * ((v - 0.5f) * 1.06f + 0.5f - l) + l;
                break;
            }
            case 4: {
                const float q = ((v - 0.5f) * 0.94f + 0.5f - l) * 0.92f + l;
                out[k] = k == 0 ? q * 1.02f + 0.005f : k == 1 ? q * 1.005f : q * 0.985f;
                break;
            }
            // Looks 5 and 6 use only the luma, so the three channels come out equal.
            case 5: out[k] = (l - 0.5f) * 1.05f + 0.5f; break;
            case 6: out[k] = (l - 0.5f) * 1.35f + 0.5f; break;
            case 7: {
                const float q = ((v - l) * 0.75f + l) * 0.88f + 0.07f;
                out[k] = k == 0 ? q * 1.03f : k == 1 ? q : q * 0.92f;
                break;
            }
            case 8: out[k] = ((v - 0.5f) * 0.92f + 0.5f) * 0.92f + 0.08f; break;
            default: break;
        }
    }
    return out;
}

// Steps 2 to 8 on one straight pixel; `lum`, `fine` and `coarse` are the planes' values
// there (0 when a plane is not made).
std::array<float, 3> develop(const Development& d, std::array<float, 3> c, float lum, float fine, float coarse,
                             int32_t x, int32_t y) {
    if (d.look != 0 && d.look <= 8 && d.amount > 0.f) {
        const std::array<float, 3> look = look_colour(d.look, c);
        // An amount above 1 overshoots the look, up to twice the difference, which is why the mix
        // is clamped.
        for (size_t k = 0; k < 3; ++k) c[k] = std::clamp(c[k] + (look[k] - c[k]) * d.amount, 0.f, 1.f);
    }
    for (size_t k = 0; k < 3; ++k)
        c[k] = linear_to_srgb(std::max(srgb_to_linear(c[k]) * d.gains[k] * d.exposure, 0.f));
    // The floor keeps the division by l below finite for black pixels.
    const float l = std::max(luma_of_rgb(c[0], c[1], c[2]), 0.0001f);
    float lp = l;
    // Each adjustment is weighted by l, not by the running lp, so these additions do not feed one
    // another. Highlights start at 0.45: with l = 0.725 the smoothstep is 0.5, and a setting of -1
    // takes off 0.35 * 0.5 * 0.725 = 0.127.
    lp += d.highlights * 0.35f * smoothstep_unit((l - 0.45f) / 0.55f) * (d.highlights < 0.f ? l : 1.f - l);
    lp += d.shadows * 0.35f * smoothstep_unit((0.55f - l) / 0.55f) * (d.shadows > 0.f ? 1.f - l : l);
    // The cubes confine blacks and whites to the ends of the scale; at l = 0.5 just an eighth of
    // the effect is left.
    lp += d.blacks * 0.25f * (1.f - l) * (1.f - l) * (1.f - l);
    lp += d.whites * 0.25f * l * l * l;
    // Detail is the source luma minus its blurred value, both taken before look and exposure.
    // Clarity uses the wide blur and fades to nothing at l = 0 and l = 1.
    if (d.texture != 0.f) lp += (lum - fine) * d.texture * 0.8f;
    if (d.clarity != 0.f) lp += (lum - coarse) * (1.f - std::abs(2.f * l - 1.f)) * d.clarity * 0.6f;
    // One factor for all three channels keeps their proportions: raising the luma from 0.5 to 0.6
    // multiplies each by 1.2.
    const float tone = std::max(lp, 0.f) / l;
    for (float& v : c) v *= tone;
    if (d.contrast != 0.f)
        for (float& v : c) v = std::clamp((v - 0.5f) * (1.f + 0.6f * d.contrast) + 0.5f, 0.f, 1.f);
    if (d.dehaze != 0.f) {
        // The wide mean stands for the haze, which is subtracted before the rest is stretched. A
        // mean of 0.8 at full dehaze gives h = 0.36, so 0.68 becomes 0.32 / 0.64 = 0.5. A negative
        // setting makes h negative and lifts dark values instead.
        const float h = std::clamp(coarse * 0.9f, 0.f, 0.95f) * d.dehaze * 0.5f;
        const float m = std::max(1.f - h, 0.05f);
        for (float& v : c) v = std::clamp((v - h) / m, 0.f, 1.f);
    }
    {
        const float mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
        const float light = (mx + mn) / 2.f;
        float hue = 0.f, sat = 0.f;
        // Near-grey pixels keep hue and saturation 0, which avoids dividing by a span close to
        // zero.
        if (!(mx - mn < 0.000001f)) {
            const float span = mx - mn;
            sat = span / (light > 0.5f ? 2.f - mx - mn : mx + mn);
            // Adding 6 when green is below blue keeps the hue from going negative.
            if (c[0] == mx) hue = ((c[1] - c[2]) / span + (c[1] < c[2] ? 6.f : 0.f)) / 6.f;
            else if (c[1] == mx) hue = ((c[2] - c[0]) / span + 2.f) / 6.f;
            else hue = ((c[0] - c[1]) / span + 4.f) / 6.f;
        }
        const float sigma = sat * (1.f + d.saturation);
        // Vibrance favours weak colours: at full strength 0.2 rises to 0.328, while 0.8 rises only
        // to 0.928.
        const float boosted =
            std::clamp(sigma + std::max(sigma, 0.15f) * (1.f - std::clamp(sigma, 0.f, 1.f)) * d.vibrance * 0.8f, 0.f, 1.f);
        const Rgb3 rgb = hsl_to_rgb(hue, boosted, light);
        c = {rgb[0], rgb[1], rgb[2]};
    }
    if (d.vignette != 0.f) {
        const float dx = float(x) - d.cx, dy = float(y) - d.cy;
        const float q = std::sqrt(dx * dx + dy * dy) / d.radius;
        // The effect grows with the squared distance: a setting of -1 leaves a factor of 0.2 at
        // the corner and 0.8 halfway there.
        const float f = q * q * d.vignette * 0.8f + 1.f;
        for (float& v : c) v = std::clamp(v * f, 0.f, 1.f);
    }
    return c;
}

}  // namespace

std::vector<float> box_blur_plane(std::span<const float> plane, int32_t width, int32_t height, int32_t r) {
    const double divisor = 2.0 * r + 1.0;
    std::vector<float> across(plane.size()), out(plane.size());
    // Running sums in double, one line per task; every value has one writer. Under a
    // raised stop flag the lines not begun stay zero (the caller checks the flag).
    const bool across_done = stoppable_row_chunks(height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) {
            const float* line = &plane[size_t(y) * size_t(width)];
            double sum = 0;
            // The first window holds samples 0 to r, or the whole line if that is shorter.
            for (int32_t x = 0; x <= std::min(r, width - 1); ++x) sum += line[x];
            for (int32_t x = 0; x < width; ++x) {
                across[size_t(y) * size_t(width) + size_t(x)] = float(sum / divisor);
                // Updated after the value is stored: with r = 2, going from x = 4 to 5 adds sample
                // 7 and drops sample 2.
                if (x + r + 1 < width) sum += line[x + r + 1];
                if (x - r >= 0) sum -= line[x - r];
            }
        }
    });
    if (!across_done) return out;
    stoppable_row_chunks(width, 16, [&](int32_t x0, int32_t x1) {
        for (int32_t x = x0; x < x1; ++x) {
            const auto at = [&](int32_t y) { return double(across[size_t(y) * size_t(width) + size_t(x)]); };
            double sum = 0;
            for (int32_t y = 0; y <= std::min(r, height - 1); ++y) sum += at(y);
            for (int32_t y = 0; y < height; ++y) {
                out[size_t(y) * size_t(width) + size_t(x)] = float(sum / divisor);
                if (y + r + 1 < height) sum += at(y + r + 1);
                if (y - r >= 0) sum -= at(y - r);
            }
        }
    });
    return out;
}

ApplyOpResult camera_raw_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context) {
    const Development d = development(params, context.rect);
    Result<ContentRead> read = read_content_rect(tiles, context, kMargin);
    if (!read.ok()) return read.error();
    const Rect& p = read->padded;
    // The straight copy, the output and up to four planes.
    ORVANE_TRY(check_buffer_room(p, 12));
    std::vector<float> straight = read->pixels;
    for (size_t i = 0; i < straight.size(); i += 4) {
        const float a = straight[i + 3];
        // Transparent pixels become four zeros, so they count as black in the blurred planes.
        for (size_t c = 0; c < 4; ++c) straight[i + c] = a > 0.f ? (c == 3 ? a : straight[i + c] / a) : 0.f;
    }
    const std::vector<float> lum = luma_plane(straight);
    // Planes are made only for settings that read them; clarity and dehaze share the wide one.
    const std::vector<float> fine = d.texture != 0.f ? box_blur_plane(lum, p.width, p.height, 2) : std::vector<float>{};
    const std::vector<float> coarse =
        d.dehaze != 0.f || d.clarity != 0.f ? box_blur_plane(lum, p.width, p.height, 18) : std::vector<float>{};
    if (stop_raised()) return CoreError::stopped();
    std::vector<float> out(straight.size(), 0.f);
    stoppable_row_chunks(p.height, 8, [&](int32_t y0, int32_t y1) {
        for (int32_t j = y0; j < y1; ++j)
            for (int32_t i = 0; i < p.width; ++i) {
                const size_t at = size_t(j) * size_t(p.width) + size_t(i);
                const float a = straight[at * 4 + 3];
                if (!(a > 0.f)) continue;
                const std::array<float, 3> c = develop(d, {straight[at * 4], straight[at * 4 + 1], straight[at * 4 + 2]},
                                                       lum[at], fine.empty() ? 0.f : fine[at],
                                                       coarse.empty() ? 0.f : coarse[at], p.x + i, p.y + j);
                // Clamping before the multiplication keeps each premultiplied channel from
                // exceeding its alpha.
                for (size_t k = 0; k < 3; ++k) out[at * 4 + k] = std::clamp(c[k], 0.f, 1.f) * a;
                out[at * 4 + 3] = a;
            }
    });
    if (stop_raised()) return CoreError::stopped();
    return write_content_back(tiles, *read, out, selection);
}

}  // namespace orvane
