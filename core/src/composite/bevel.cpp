/*
 * Lights a layer's coverage as if it were a relief. The alpha plane becomes a height field, is
 * smoothed and optionally reshaped by a contour; its slopes, plus those of an optional texture,
 * give a shade per pixel. The shade is compared with that of a flat surface: brighter goes to the
 * highlight plane, darker to the shadow plane. Softening comes last, since it blurs the difference
 * of the two finished planes.
 */
#include "composite/bevel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "composite/contours.h"
#include "model/pattern_library.h"
#include "base/numeric.h"

namespace orvane {
namespace {

constexpr float kRadians = 0.017453292f;

// The grey, scaled pattern a texture samples its relief from.
struct Texture {
    ScaledPattern scaled;
    // Size of the pattern before scaling, at least 1 each way; `scaled` holds the scaled pixels
    // and the factor between the two.
    uint32_t width = 1;
    uint32_t height = 1;
    bool round_samples = false;  // scales above 1 sample on the 8-bit grid
    // Negative for an inverted texture, which turns its slopes around.
    float depth = 0.f;

    // The relief at document position (x, y), bilinear on the red channel.
    float sample(int64_t x, int64_t y) const {
        const float u = float(x) / scaled.factor, v = float(y) / scaled.factor;
        // Floor, unlike truncation, keeps the fractions in 0 … 1 left of the origin too: u = -0.25
        // gives cell -1 and fraction 0.75.
        const float fu = std::floor(u), fv = std::floor(v);
        const int32_t x0 = to_i32(fu), y0 = to_i32(fv);
        const float fx = u - fu, fy = v - fv;
        auto p = [&](int32_t px, int32_t py) { return pattern_pixel_wrapped(scaled.pattern, width, height, px, py).r; };
        // The neighbour stays at INT32_MAX instead of overflowing; wrapping into the pattern is
        // left to pattern_pixel_wrapped.
        const int32_t x1 = int32_t(int64_t(x0) + 1 > INT32_MAX ? INT32_MAX : x0 + 1);
        const int32_t y1 = int32_t(int64_t(y0) + 1 > INT32_MAX ? INT32_MAX : y0 + 1);
        const float top = p(x0, y0) + (p(x1, y0) - p(x0, y0)) * fx;
        const float bottom = p(x0, y1) + (p(x1, y1) - p(x0, y1)) * fx;
        float t = top + (bottom - top) * fy;
        if (round_samples) t = std::round(t * 255.f) / 255.f;
        return t;
    }
};

std::optional<Texture> prepare_texture(const BevelTexture& texture) {
    std::optional<Pattern> found = find_library_pattern(texture.pattern);
    // With an unknown pattern the bevel is rendered as if it had no texture.
    if (!found) return std::nullopt;
    Pattern grey = std::move(*found);
    for (size_t i = 0; i + 3 < grey.pixels.size(); i += 4) {
        float* px = &grey.pixels[i];
        // Weighted grey, rounded to the 8-bit grid: pure green gives 0.59 × 255 = 150.45, stored
        // as 150 / 255.
        const float v = std::round((0.3f * px[0] + 0.59f * px[1] + 0.11f * px[2]) * 255.f) / 255.f;
        px[0] = px[1] = px[2] = v;
    }
    // The lower bound keeps a zero or negative scale away from scale_pattern.
    const float s = std::max(texture.scale, 0.01f);
    Texture t;
    t.width = std::max<uint32_t>(grey.width, 1);
    t.height = std::max<uint32_t>(grey.height, 1);
    t.scaled = scale_pattern(grey, s, false);
    t.round_samples = s > 1.f;
    t.depth = texture.invert ? -texture.depth : texture.depth;
    return t;
}

// The height field before smoothing, by technique.
EffectPlane height_field(const EffectPlane& alpha, uint8_t technique, float size) {
    // Techniques 1 and 2 build their slope from distances to the edge; any other value uses a blur
    // of the coverage.
    if (technique != 1 && technique != 2) return blur_alpha_plane_large(alpha, std::max(size, 1.f));
    EffectPlane in_seed = filled_plane(alpha.width, alpha.height, 0.f);
    EffectPlane out_seed = in_seed;
    for (size_t i = 0; i < alpha.values.size(); ++i) {
        const float a = alpha.values[i];
        const bool inside = a >= 0.5f;  // NaN counts as outside
        in_seed.values[i] = inside ? 0.f : kUnreachedDistance;
        // A coverage of exactly 0.5 seeds both fields, so such a pixel has distance 0 to either
        // side and ends with a signed distance of -0.5.
        out_seed.values[i] = (1.f - a >= 0.5f || a != a) ? 0.f : kUnreachedDistance;
    }
    const EffectPlane d_in = distance_transform_chamfer(alpha.width, alpha.height, std::move(in_seed));
    const EffectPlane d_out = distance_transform_chamfer(alpha.width, alpha.height, std::move(out_seed));
    const float m = std::max(size, 1.f) + 0.5f;
    const float o = technique == 1 ? 1.f : 0.f;
    EffectPlane h = filled_plane(alpha.width, alpha.height, 0.f);
    for (size_t i = 0; i < alpha.values.size(); ++i) {
        // Signed distance, positive inside; the half pixel puts the edge between an inside and an
        // outside pixel.
        const float sd = alpha.values[i] >= 0.5f ? d_out.values[i] - 0.5f : 0.5f - d_in.values[i];
        // Technique 1 shifts the ramp outwards by one pixel. With size 5, m is 5.5, and a signed
        // distance of 2.5 gives 3.5 / 6.5 = 0.54 for technique 1 and 2.5 / 5.5 = 0.45 for
        // technique 2.
        h.values[i] = std::clamp((sd + o) / (m + o), 0.f, 1.f);
    }
    // Mixes in a little blurred coverage, less for larger sizes: at size 5 its share is 1 / 5.5,
    // about 18 %.
    if (technique == 2) {
        const EffectPlane b = blur_alpha_plane(alpha, 0.75f);
        for (size_t i = 0; i < h.values.size(); ++i)
            h.values[i] = h.values[i] * (1.f - 1.f / m) + b.values[i] * (1.f / m);
    }
    return h;
}

}  // namespace

BevelLighting render_bevel_emboss(const EffectPlane& alpha, const Bevel& bevel, int32_t origin_x, int32_t origin_y) {
    const size_t w = alpha.width, h = alpha.height;
    BevelLighting out{filled_plane(w, h, 0.f), filled_plane(w, h, 0.f)};
    if (w == 0 || h == 0) return out;

    const std::optional<Texture> texture = bevel.texture ? prepare_texture(*bevel.texture) : std::nullopt;
    const bool emboss = bevel.style == 2 || bevel.style == 3;
    // Styles 2 and 3 work with half the size, rounded up: 5 becomes 3.
    const float size = emboss ? std::ceil(bevel.size * 0.5f) : bevel.size;

    const EffectPlane raw = height_field(alpha, bevel.technique, size);
    const bool aa = (bevel.gloss != 0 && bevel.gloss_aa) ||
                    (bevel.shape && bevel.shape->contour != 0 && bevel.shape->anti_aliased);
    // Kept apart from the contoured heights, because the fade near the edge further down needs the
    // heights before the contour.
    const EffectPlane smoothed = smooth_alpha_plane_2x2(raw, aa);
    EffectPlane hc = smoothed;
    if (bevel.shape) {
        const std::vector<float> mapped =
            apply_contour_with_range(smoothed.values, bevel.shape->range, bevel.shape->contour, bevel.style);
        hc.values.assign(mapped.begin(), mapped.end());
    }

    const float a = bevel.angle * kRadians, e = bevel.altitude * kRadians;
    const float sin_a = std::sin(a), cos_a = std::cos(a), sin_e = std::sin(e), cos_e = std::cos(e);
    // The slopes below are differences across two pixels, hence the half. At size 10 and depth 1,
    // k is 5; a ramp rising 0.1 per pixel differs by 0.2 and gives a slope of 1.
    float k = std::max(size, 1.f) * bevel.depth * 0.5f;
    if (!bevel.up) k = -k;
    const float tk = texture ? -k * texture->depth : 0.f;
    // A flat pixel has shade sin_e, which leaves 1 - sin_e above it and sin_e below it. Dividing
    // by these brings both amounts to 0 … 1, and 0.001 prevents a division by zero at altitudes of
    // 90 and 0 degrees. At 30 degrees a shade of 0.75 gives 0.25 / 0.5 = 0.5 highlight.
    const float highlight_div = std::max(1.f - sin_e, 0.001f);
    const float shadow_div = std::max(sin_e, 0.001f);

    // Pixels outside the shape when a texture is in use; they end at 0.
    std::vector<uint8_t> marked(texture ? w * h : 0, 0);
    // Heights beyond the plane read as 0, so a shape touching the border gets a slope there.
    auto height_at = [&](int64_t x, int64_t y) {
        if (x < 0 || y < 0 || x >= int64_t(w) || y >= int64_t(h)) return 0.f;
        return hc.values[size_t(y) * w + size_t(x)];
    };
    // A row writes nothing outside its own pixels and reads just the finished height planes, so
    // the order of rows does not matter.
    for_each_plane_row(h, [&](size_t row) {
        for (size_t col = 0; col < w; ++col) {
            const size_t i = row * w + col;
            const int64_t x = int64_t(col), y = int64_t(row);
            float gx = (height_at(x + 1, y) - height_at(x - 1, y)) * k;
            float gy = (height_at(x, y + 1) - height_at(x, y - 1)) * k;
            if (texture) {
                if (!(alpha.values[i] > 0.f) && !(hc.values[i] > 0.f)) {
                    marked[i] = 1;
                    // Without softening the planes keep their initial 0 here. With softening the
                    // pixel is still lit, because the blur carries its value into neighbours
                    // inside the shape; it is zeroed after the blur.
                    if (bevel.soften <= 0.f) continue;
                }
                const int64_t doc_x = x + origin_x, doc_y = y + origin_y;
                auto t = [&](int64_t dx, int64_t dy) { return texture->sample(doc_x + dx, doc_y + dy); };
                // Right column minus left column over three rows; dividing by 3 below brings it to
                // the scale of the single height difference above.
                const float px = t(1, -1) + t(1, 0) + t(1, 1) - t(-1, -1) - t(-1, 0) - t(-1, 1);
                const float py = t(-1, 1) + t(0, 1) + t(1, 1) - t(-1, -1) - t(0, -1) - t(1, -1);
                gx = gx + tk * px / 3.f;
                gy = gy + tk * py / 3.f;
            }
            // Dot product of the light direction and the surface normal, where the square root
            // normalises the normal. With both slopes 0 it is exactly sin_e.
            float shade = (gy * sin_a * cos_e - gx * cos_a * cos_e + sin_e) / std::sqrt(1.f + gx * gx + gy * gy);
            if (bevel.gloss != 0)
                shade = contour_table_lookup(bevel.gloss, std::round(std::clamp(shade, 0.f, 1.f) * 255.f) / 255.f);
            else
                shade = std::max(shade, 0.f);
            const float q = shade - sin_e;
            float& hl = out.highlight_amount.values[i];
            float& sh = out.shadow_amount.values[i];
            if (q > 0.f)
                hl = std::min(q / highlight_div, 1.f);
            else
                sh = std::min(-q / shadow_div, 1.f);
            if (texture && !marked[i]) {
                // Fades the effect in at the foot of the slope: a height of 0.06 caps both amounts
                // at about 0.5, and from about 0.12 upwards the cap has no effect.
                const float f = smoothed.values[i] * 8.333333f;
                // False for NaN, which would otherwise have no meaning as a cap.
                if (f == f) {
                    hl = std::min(hl, f);
                    sh = std::min(sh, f);
                }
            }
        }
    });

    if (bevel.soften > 0.f) {
        // One signed plane is blurred, so neighbouring highlight and shadow cancel out, and after
        // the split no pixel holds both.
        EffectPlane diff = filled_plane(w, h, 0.f);
        for (size_t i = 0; i < diff.values.size(); ++i)
            diff.values[i] = out.highlight_amount.values[i] - out.shadow_amount.values[i];
        diff = blur_alpha_plane_large(diff, bevel.soften);
        for (size_t i = 0; i < diff.values.size(); ++i) {
            const float d = texture && marked[i] ? 0.f : diff.values[i];
            out.highlight_amount.values[i] = std::max(d, 0.f);
            out.shadow_amount.values[i] = std::max(-d, 0.f);
        }
    }
    return out;
}

}  // namespace orvane
