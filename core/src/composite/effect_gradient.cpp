/*
 * Turns a position along a style gradient into a colour with opacity, and finds the rectangle a
 * gradient overlay is laid out over. Colour and opacity are sampled separately, each from its own
 * stop list: the segment holding t is found, the position in it is bent by the segment's midpoint,
 * and the value is interpolated from the segment's two stops and their outer neighbours. A
 * position outside the stops takes an end stop's value unchanged.
 */
#include "composite/effect_gradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "composite/composite_context.h"
#include "pixels/gradient_interpolation.h"

namespace orvane {
namespace {

// Where t falls in a list of stops: inside segment i at u′, or on an end stop.
struct StopPosition {
    bool inside = false;
    size_t index = 0;  // the segment's first stop, or the end stop used
    float u = 0.f;     // position within the segment after the midpoint step
};

// The list must not be empty, since the fallback reads front() and size() − 1; both callers return
// before that. A t exactly on a stop belongs to the segment starting there, and two stops at one
// position form a segment that no t enters.
template <class Stop>
StopPosition locate(const std::vector<Stop>& stops, float t) {
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        if (stops[i + 1].pos > t && stops[i].pos <= t) {
            const float u = (t - stops[i].pos) / std::max(stops[i + 1].pos - stops[i].pos, 1e-6f);
            // The midpoint m lands on 0.5 through two straight pieces: with m = 0.25, u = 0.1
            // becomes 0.2 and u = 0.625 becomes 0.75. The clamp keeps both divisors above 0.
            const float m = std::clamp(stops[i].mid, 0.01f, 0.99f);
            const float up = u < m ? u / m * 0.5f : 0.5f + (u - m) / (1.f - m) * 0.5f;
            return {true, i, up};
        }
    }
    return {false, stops.front().pos > t ? size_t(0) : stops.size() - 1, 0.f};
}

// The control stops max(i − 1, 0), i, i + 1, min(i + 2, last).
std::array<size_t, 4> controls(size_t i, size_t count) {
    return {i == 0 ? 0 : i - 1, i, i + 1, std::min(i + 2, count - 1)};
}

Rgba opaque(const Rgb& c) { return {c.r, c.g, c.b, 1.f}; }

bool has_nan(const Rgb& c) { return c.r != c.r || c.g != c.g || c.b != c.b; }

Rgb sample_color(const GradientOverlay& g, float t) {
    if (g.stops.empty()) {
        const GradientMidpoints shape{has_nan(g.from) ? 0.5f : 0.f, 0.5f, 0.5f, has_nan(g.to) ? 0.5f : 0.f};
        const Rgba c = interpolate_gradient_color({opaque(g.from), opaque(g.from), opaque(g.to), opaque(g.to)},
                                                  shape, t, 3, 1.f);
        return {c.r, c.g, c.b};
    }
    const StopPosition at = locate(g.stops, t);
    if (!at.inside) return g.stops[at.index].color;
    const auto k = controls(at.index, g.stops.size());
    const Rgb& c0 = g.stops[k[0]].color;
    const Rgb& c1 = g.stops[k[1]].color;
    const Rgb& c2 = g.stops[k[2]].color;
    const Rgb& c3 = g.stops[k[3]].color;
    const GradientMidpoints shape{c0 == c1 ? 0.f : 0.5f, 0.5f, 0.5f, c3 == c2 ? 0.f : 0.5f};
    const Rgba c = interpolate_gradient_color({opaque(c0), opaque(c1), opaque(c2), opaque(c3)}, shape, at.u, 3, 1.f);
    return {c.r, c.g, c.b};
}

float sample_alpha(const GradientOverlay& g, float t) {
    if (g.alpha_stops.empty()) return 1.f;
    const StopPosition at = locate(g.alpha_stops, t);
    if (!at.inside) return g.alpha_stops[at.index].alpha;
    const auto k = controls(at.index, g.alpha_stops.size());
    const float a0 = g.alpha_stops[k[0]].alpha, a1 = g.alpha_stops[k[1]].alpha;
    const float a2 = g.alpha_stops[k[2]].alpha, a3 = g.alpha_stops[k[3]].alpha;
    const float u = at.u, u2 = u * u, u3 = u2 * u;
    // A cubic through a1 at u = 0 and a2 at u = 1, its slopes taken from the neighbours. It can
    // overshoot: opacities 0, 1, 1, 0 give 1.125 at u = 0.5, hence the clamp.
    const float a = a1 * (2.f * u3 - 3.f * u2 + 1.f) + a2 * (3.f * u2 - 2.f * u3) +
                    (a2 - a0) / 2.f * (u3 - 2.f * u2 + u) + (a3 - a1) / 2.f * (u3 - u2);
    return std::clamp(a, 0.f, 1.f);
}

}  // namespace

Rgba sample_style_gradient(const GradientOverlay& gradient, float t) {
    const Rgb c = sample_color(gradient, t);
    return {c.r, c.g, c.b, sample_alpha(gradient, t)};
}

GradientBox gradient_overlay_box(size_t width, size_t height, const EffectPlane& shape, bool transparency_shapes,
                                 const TileMap& tiles, int32_t ox, int32_t oy) {
    const std::optional<Rect> r = transparency_shapes ? tiles.alpha_bounds() : composite_context().document_rect;
    if (r) {
        const double x0 = double(r->x) - double(ox), y0 = double(r->y) - double(oy);
        return {float(x0), float(y0), float(x0 + double(r->width)), float(y0 + double(r->height))};
    }
    // If nothing is covered the box stays inverted at (width, height, 0, 0). GradientGeometry uses
    // absolute sides and the midpoint, so it treats that as the whole plane.
    size_t bx0 = width, by0 = height, bx1 = 0, by1 = 0;
    for (size_t y = 0; y < shape.height; ++y)
        for (size_t x = 0; x < shape.width; ++x)
            if (shape.at(x, y) > 0.f) {
                bx0 = std::min(bx0, x);
                by0 = std::min(by0, y);
                bx1 = std::max(bx1, x + 1);
                by1 = std::max(by1, y + 1);
            }
    return {float(bx0), float(by0), float(bx1), float(by1)};
}

}  // namespace orvane
