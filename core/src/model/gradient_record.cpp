/*
 * Repairs, mirrors, resolves and samples gradient records. Stored data is first clamped and
 * sorted, then raised to two stops per list, which gives sampling and colour resolving the
 * non-empty, ordered lists they read. Sampling finds a segment for the colour and another for the
 * opacity, since the two stop lists are independent, and passes each with its neighbouring stops
 * to the interpolation. The functions return new values and leave their input as it was.
 */
#include "model/gradient_record.h"

#include <algorithm>
#include <array>
#include <span>
#include <cmath>
#include <utility>

#include "model/gradient_segments.h"
#include "pixels/gradient_interpolation.h"

namespace orvane {
namespace {

float repaired(float v) {
    // Tested before the clamp, because clamping a NaN gives the NaN back. Infinity becomes 0 too,
    // not 1.
    if (!std::isfinite(v)) return 0.f;
    return std::clamp(v, 0.f, 1.f);
}

template <class Stop>
void sort_by_position(std::vector<Stop>& stops) {
    // Stability matters for stops at the same position: they form a hard edge, and their order
    // decides which colour lies on which side.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.pos < b.pos; });
}

Rgb stop_color(const GradientStop& stop, const Rgb& foreground, const Rgb& background) {
    if (stop.kind == 1) return foreground;
    if (stop.kind == 2) return background;
    return stop.color;
}

Rgba opaque(const Rgb& c) { return Rgba{c.r, c.g, c.b, 1.f}; }

// Stops at the same position count as a tiny distance apart, so the segment between them never has
// a length of zero.
float gap(float from, float to) { return std::max(to - from, 0.000001f); }
// The same limits segment_at uses, so the lengths and the blend factor agree on where the
// mid-point is.
float held_mid(float mid) { return std::clamp(mid, 0.01f, 0.99f); }

// The lengths around segment i of n stops: the neighbours' parts next to it and the two
// halves of the segment on each side of its mid-point.
template <class Stop>
GradientMidpoints segment_lengths(std::span<const Stop> s, size_t i) {
    // Needs i + 1 < n. With stops at 0, 0.4 and 1 and mid-points 0.5 and 0.25 on the first two,
    // segment 1 gives m0 = 0.4 × 0.5 = 0.2, hl = 0.6 × 0.25 = 0.15, hr = 0.45 and m1 = 0, as no
    // stop follows.
    const size_t n = s.size();
    GradientMidpoints m;
    m.m0 = i >= 1 ? gap(s[i - 1].pos, s[i].pos) * (1.f - held_mid(s[i - 1].mid)) : 0.f;
    const float g = gap(s[i].pos, s[i + 1].pos);
    m.hl = g * held_mid(s[i].mid);
    m.hr = g * (1.f - held_mid(s[i].mid));
    m.m1 = i + 2 < n ? gap(s[i + 1].pos, s[i + 2].pos) * held_mid(s[i + 1].mid) : 0.f;
    return m;
}

// Stops i − 1 … i + 2 around segment i, the ends repeated.
template <class Stop>
std::array<size_t, 4> neighbour_indices(std::span<const Stop> s, size_t i) {
    // With three stops, segment 0 gives 0, 0, 1, 2 and segment 1 gives 0, 1, 2, 2.
    return {i >= 1 ? i - 1 : 0, i, i + 1, std::min(i + 2, s.size() - 1)};
}

template <class Stop>
std::vector<Stop> mirrored(const std::vector<Stop>& stops) {
    // A mid-point belongs to the segment after its stop. In reverse order that segment starts at
    // the other stop, so the mid-points are worked out apart from the stops instead of travelling
    // with them.
    std::vector<float> mids;
    mids.reserve(stops.size());
    for (const Stop& s : stops) mids.push_back(s.mid);
    const std::vector<float> new_mids = reversed_stop_midpoints(mids);
    std::vector<Stop> out(stops.rbegin(), stops.rend());
    for (size_t k = 0; k < out.size(); ++k) {
        // Reversing the order and mirroring the positions together keep an ascending list
        // ascending.
        out[k].pos = 1.f - out[k].pos;
        out[k].mid = new_mids[k];
    }
    return out;
}

}  // namespace

Rgba gradient_sample(const Gradient& gradient, float x, const Rgb& foreground, const Rgb& background,
                     int32_t method) {
    const std::span<const GradientStop> cs(gradient.stops);
    const std::span<const AlphaStop> as(gradient.alpha_stops);
    Rgb color;
    if (auto seg = gradient_segment_at(cs, x)) {
        const auto idx = neighbour_indices(cs, seg->index);
        std::array<Rgba, 4> colors;
        // Kinds are resolved before blending, so the neighbouring stops also shape the curve with
        // the colours actually in use.
        for (size_t k = 0; k < 4; ++k) colors[k] = opaque(stop_color(cs[idx[k]], foreground, background));
        const Rgba c = interpolate_gradient_color(colors, segment_lengths(cs, seg->index), seg->u, method,
                                                  gradient.smoothness);
        // The interpolated alpha is dropped; the opacity comes from its own stops below.
        color = Rgb{c.r, c.g, c.b};
    } else {
        // Reached outside the stops or with a single one. A NaN position compares false and takes
        // the last stop.
        const GradientStop& end = x < cs.front().pos ? cs.front() : cs.back();
        color = stop_color(end, foreground, background);
    }
    float alpha;
    if (auto seg = opacity_segment_at(as, x)) {
        const auto idx = neighbour_indices(as, seg->index);
        const std::array<float, 4> a{as[idx[0]].alpha, as[idx[1]].alpha, as[idx[2]].alpha, as[idx[3]].alpha};
        alpha = interpolate_gradient_segment(a, segment_lengths(as, seg->index), seg->u, method, gradient.smoothness);
    } else {
        const float a = x < as.front().pos ? as.front().alpha : as.back().alpha;
        // Four equal values, so there is no slope towards a neighbour; the end opacity still goes
        // through the chosen method.
        alpha = interpolate_gradient_segment({a, a, a, a}, GradientMidpoints{0.f, 0.5f, 0.5f, 0.f}, 0.f, method, 0.f);
    }
    return Rgba{color.r, color.g, color.b, alpha};
}

Gradient gradient_reversed(const Gradient& gradient) {
    Gradient g = gradient;
    g.stops = mirrored(gradient.stops);
    g.alpha_stops = mirrored(gradient.alpha_stops);
    return g;
}

Gradient gradient_clamped_and_sorted(const Gradient& gradient) {
    Gradient g = gradient;
    for (GradientStop& s : g.stops) {
        s.pos = repaired(s.pos);
        s.mid = repaired(s.mid);
        s.color = Rgb{repaired(s.color.r), repaired(s.color.g), repaired(s.color.b)};
    }
    for (AlphaStop& s : g.alpha_stops) {
        s.pos = repaired(s.pos);
        s.mid = repaired(s.mid);
        s.alpha = repaired(s.alpha);
    }
    // Sorting has to follow the repair: a NaN position would break the ordering std::stable_sort
    // requires.
    sort_by_position(g.stops);
    sort_by_position(g.alpha_stops);
    g.smoothness = repaired(g.smoothness);
    return g;
}

Gradient gradient_normalized(const Gradient& gradient) {
    Gradient g = gradient_clamped_and_sorted(gradient);
    // An empty list first becomes one black stop, which the next step then turns into two.
    if (g.stops.empty()) g.stops.push_back(GradientStop{0.f, 0.5f, 0, Rgb{0.f, 0.f, 0.f}});
    if (g.stops.size() == 1) {
        // The position of a lone stop is dropped: one at 0.3 becomes a pair at 0 and 1 with the
        // same kind and colour, which is the same flat colour everywhere.
        const GradientStop only = g.stops.front();
        g.stops = {GradientStop{0.f, 0.5f, only.kind, only.color},
                   GradientStop{1.f, 0.5f, only.kind, only.color}};
    }
    if (g.alpha_stops.empty()) g.alpha_stops.push_back(AlphaStop{0.f, 0.5f, 1.f});
    if (g.alpha_stops.size() == 1) {
        const float a = g.alpha_stops.front().alpha;
        g.alpha_stops = {AlphaStop{0.f, 0.5f, a}, AlphaStop{1.f, 0.5f, a}};
    }
    return g;
}

ResolvedGradient gradient_resolve_colors(const Gradient& gradient, const Rgb& foreground,
                                         const Rgb& background) {
    const Gradient g = gradient_normalized(gradient);
    ResolvedGradient out;
    out.stops.reserve(g.stops.size());
    for (const GradientStop& s : g.stops)
        out.stops.push_back(ColorStop{s.pos, s.mid, stop_color(s, foreground, background)});
    // Taken after the sort, so these are the colours at the lowest and highest positions, whatever
    // the stored order.
    out.from = out.stops.front().color;
    out.to = out.stops.back().color;
    out.alpha_stops = g.alpha_stops;
    return out;
}

Gradient gradient_from_color_stops(std::string name, std::string group,
                                   std::vector<GradientStop> stops, float start_alpha,
                                   float end_alpha) {
    Gradient g;
    g.name = std::move(name);
    g.group = std::move(group);
    g.stops = std::move(stops);
    g.alpha_stops = {AlphaStop{0.f, 0.5f, start_alpha}, AlphaStop{1.f, 0.5f, end_alpha}};
    g.smoothness = 1.f;
    return g;
}

Gradient builtin_basic_gradient(int32_t index) {
    const Rgb black{0.f, 0.f, 0.f};
    const Rgb white{1.f, 1.f, 1.f};
    switch (index) {
        // Both ends are the foreground colour; the fade comes from the opacity stops alone, 1 to
        // 0. The black stored in them is not drawn, because kind 1 replaces it.
        case 1:
            return gradient_from_color_stops(
                "Foreground to Transparent", "Basics",
                {GradientStop{0.f, 0.5f, 1, black}, GradientStop{1.f, 0.5f, 1, black}}, 1.f, 0.f);
        case 2:
            return gradient_from_color_stops(
                "Black, White", "Basics",
                {GradientStop{0.f, 0.5f, 0, black}, GradientStop{1.f, 0.5f, 0, white}}, 1.f, 1.f);
        default:
            return gradient_from_color_stops(
                "Foreground to Background", "Basics",
                {GradientStop{0.f, 0.5f, 1, black}, GradientStop{1.f, 0.5f, 2, white}}, 1.f, 1.f);
    }
}

}  // namespace orvane
