/*
 * Adds up the light of a lens flare at a pixel and screens it onto the layer. Settings place the
 * flare and the document centre in pixels, while shapes are measured in units of 1/640 of the
 * document width, so the flare grows with the document. render_lens_flare sums a glow, elements
 * strung along the line through the centre, an optional ring and two ray sets, plus streaks for
 * lens 3. The sums are in 8-bit levels and may pass 255; they are clamped when screened.
 */
#include "filters/first_engine/lens_flare.h"

#include <algorithm>
#include <cmath>

#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"
#include "filters/first_engine/lens_flare_tables.h"

namespace orvane {
namespace {

constexpr float kTwoPi = 6.2831855f;

void add_flare_rays(const FlareRaySet& set, float angle, float d, float b, std::array<float, 3>& colour) {
    const float steps = d / 10.f;
    // Falloff rows lie 10 units apart. Capping k at 41 keeps the read of row k + 1 at 42 or below,
    // and the clamped f holds that last row beyond it.
    const int32_t k = steps > 0.f ? std::min(int32_t(std::floor(steps)), 41) : 0;
    const float f = std::clamp(steps - float(k), 0.f, 1.f);
    float e = 0.f;
    for (const FlareRay& ray : set.rays) {
        float delta = std::abs(angle - ray.angle);
        // Takes the short way round the circle: 350 and 10 degrees differ by 20, not 340.
        if (delta > 180.f) delta = 360.f - delta;
        // Rays overlap by taking the strongest, not by adding. A ray fades linearly to nothing at
        // twice its width: width 2 and intensity 60 give 45 at 1 degree off.
        if (2.f * ray.width > delta) e = std::max(e, (1.f - delta / (2.f * ray.width)) * ray.intensity);
    }
    if (!(e > 0.f)) return;
    for (size_t c = 0; c < 3; ++c)
        colour[c] += e * ((1.f - f) * set.falloff[size_t(k)][c] + f * set.falloff[size_t(k) + 1][c]) / 100.f * b;
}

// Straight pieces that meet at 88, 51, 122 and 105. The ends are hard steps: the height starts at
// 60 at -700 and drops from about 40 to 0 at 1000.
float movie_height(float j) {
    if (j < -700.f) return 0.f;
    if (j < -160.f) return 60.f + (j + 700.f) * 28.f / 540.f;
    if (j < 140.f) return 88.f - (j + 160.f) * 37.f / 300.f;
    if (j < 410.f) return 51.f + (j - 140.f) * 71.f / 270.f;
    if (j < 470.f) return 122.f - (j - 410.f) * 17.f / 60.f;
    if (j < 1000.f) return 105.f - (j - 470.f) * 65.f / 532.f;
    return 0.f;
}

}  // namespace

LensFlareSettings lens_flare_settings(const ParamMap& params, const OpContext& context) {
    const float w = float(context.rect.width), h = float(context.rect.height);
    LensFlareSettings s;
    const float lens = param_or_zero(params, "lens");
    s.lens = lens > 0.f ? uint32_t(std::min(lens, 3.f)) : 0u;
    s.flare_x = param_or_zero(params, "cx") * w / 100.f;
    s.flare_y = param_or_zero(params, "cy") * h / 100.f;
    s.centre_x = w / 2.f;
    s.centre_y = h / 2.f;
    // The floor keeps brightness above zero, since render_lens_flare divides by it.
    s.brightness = std::max(0.01f, param_or_zero(params, "brightness") / 100.f);
    s.scale = w / 640.f;
    return s;
}

std::array<float, 3> render_lens_flare(const LensFlareSettings& s, float px, float py) {
    const FlareLensTable& t = flare_lens_table(s.lens);
    const float b = s.brightness;
    const float dx = (px - s.flare_x) / s.scale, dy = (py - s.flare_y) / s.scale;
    const float d = std::hypot(dx, dy);
    std::array<float, 3> sum{};
    const float u = d / b;
    // The glow table is finer near the flare, with a row per 2 units up to 120 and per 10 units
    // after that: u = 100 gives g = 50, u = 170 gives g = 65. Dividing by brightness first widens
    // the glow of a brighter flare.
    const float g = u < 120.f ? u / 2.f : 60.f + (u - 120.f) / 10.f;
    // The limit of 1e6 keeps the conversion to int32_t in range for far pixels; from g = 90 on
    // there is no glow.
    const int32_t i = g > 0.f ? int32_t(std::min(std::floor(g), 1e6f)) : 0;
    if (i + 1 <= 90) {
        const float f = g - float(i);
        const float p = std::clamp(5.f - 2.f * b, 1.f, 2.f);
        for (size_t c = 0; c < 3; ++c) {
            const float v = (1.f - f) * t.glow[size_t(i)][c] + f * t.glow[size_t(i) + 1][c];
            // Brightness acts on dark levels most and leaves 255 as it is. With b = 1.5, p is 2,
            // so a level near 0 is multiplied by about 3.4 and 127.5 by about 1.6; with b = 1
            // nothing changes.
            sum[c] = v * (1.f + (b * b * b - 1.f) * std::pow(1.f - std::min(v / 255.f, 1.f), p));
        }
    }
    for (const FlareElement& e : t.elements) {
        // t = 0 is the flare, 1 the document centre and 2 the flare's mirror point: flare 100 and
        // centre 320 give 540.
        const float ex = s.flare_x + e.t * (s.centre_x - s.flare_x), ey = s.flare_y + e.t * (s.centre_y - s.flare_y);
        const float de = std::hypot(px - ex, py - ey) / s.scale;
        // The 20 profile samples sit at the middles of equal steps out to 1.25 times the size.
        // Half that distance gives q = 9.5, midway between samples 9 and 10.
        float q = de / (1.25f * e.size) * 20.f - 0.5f;
        if (!(q < 19.5f)) continue;
        q = std::max(q, 0.f);
        const int32_t j = std::min(int32_t(std::floor(q)), 18);
        const float f = std::clamp(q - float(j), 0.f, 1.f);
        for (size_t c = 0; c < 3; ++c) sum[c] += b * ((1.f - f) * e.profile[size_t(j)][c] + f * e.profile[size_t(j) + 1][c]);
    }
    if (t.has_ring) {
        const float k = 1.f - std::abs(d - t.ring_radius) / t.ring_half_width;
        if (k > 0.f) {
            sum[0] += b * k * t.ring_red;
            sum[1] += b * k * t.ring_green;
        }
    }
    // The angle has no meaning at the flare's own point, and 430 units is where the falloff rows
    // end.
    if (d > 0.5f && d < 430.f) {
        // atan2 yields -π … π; the ray angles are compared in degrees from 0 to 360, so negative
        // angles move up a full turn first.
        float a = std::fmod(std::atan2(dy, dx), kTwoPi);
        if (a < 0.f) a += kTwoPi;
        a *= 57.29578f;
        add_flare_rays(t.rays_a, a, d, b, sum);
        add_flare_rays(t.rays_b, a, d, b, sum);
    }
    if (s.lens == 3) {
        // The mirror point of the flare lies at (2 * big_b, big_k) from the flare, because big_k
        // already holds the doubled offset.
        const float big_b = (s.centre_x - s.flare_x) / s.scale, big_k = 2.f * (s.centre_y - s.flare_y) / s.scale;
        // Flips the profile so that its longer, positive side points towards the document centre.
        const float j = big_b < 0.f ? -dx : dx;
        const float r = std::max(0.f, 124.f - 0.97f * std::abs(dx - 2.f * big_b));
        // Two thin horizontal streaks, one through the mirror point and one through the flare. The
        // exponent leaves about a quarter of the light one unit above or below the line.
        float v = r * std::exp(-(dy - big_k) * (dy - big_k) / 0.7f) + movie_height(j) * std::exp(-dy * dy / 0.7f);
        const float n = (dx + dy) / 2.f;
        // n runs along the diagonal and w across it, so this draws a slanted streak with a gap of
        // 22 units to either side of a point near the flare. The block below does the same around
        // the mirror point.
        if (n < 165.f && std::abs(n - (0.03f * big_b + 5.f)) > 22.f) {
            const float w = (dx - dy - 4.f) * 0.70710677f;
            v += 205.f * std::exp(-w * w / 0.7f);
        }
        const float p = ((dx - 2.f * big_b) + (dy - big_k)) / 2.f;
        if (std::abs(p - (-0.085f * big_b - 6.5f)) > 10.f && p > -0.1f * big_b - 163.f) {
            const float w = ((dx - 2.f * big_b) - (dy - big_k) - 4.f) * 0.70710677f;
            v += 130.f * std::exp(-w * w / 0.7f);
        }
        sum[0] += 0.32f * v;
        sum[1] += 0.63f * v;
        sum[2] += v;
    }
    return sum;
}

ApplyOpResult lens_flare_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context) {
    const LensFlareSettings s = lens_flare_settings(params, context);
    if (!(s.scale > 0.f)) return tiles;  // an empty document has no flare geometry
    return map_pixels_with_positions(tiles, selection, [&s](int32_t x, int32_t y, float* p, float coverage) {
        // Fully transparent pixels are skipped and alpha is not written, so the flare does not
        // extend the layer's shape.
        if (!(p[3] > 0.f)) return;
        const std::array<float, 3> flare = render_lens_flare(s, float(x) + 0.5f, float(y) + 0.5f);
        for (size_t c = 0; c < 3; ++c) {
            const float f = std::clamp(flare[c] / 255.f, 0.f, 1.f);
            // Screening can lighten but not darken a value in 0 … 1: 0.5 under a flare of 0.5
            // becomes 0.75, and a coverage of 0.5 takes it halfway, to 0.625.
            const float screened = 1.f - (1.f - f) * (1.f - p[c]);
            p[c] = p[c] + (screened - p[c]) * coverage;
        }
    });
}

}  // namespace orvane
