#include "model/gradient_record.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane {
namespace {

float repaired(float v) {
    if (!std::isfinite(v)) return 0.f;
    return std::clamp(v, 0.f, 1.f);
}

template <class Stop>
void sort_by_position(std::vector<Stop>& stops) {
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.pos < b.pos; });
}

Rgb stop_color(const GradientStop& stop, const Rgb& foreground, const Rgb& background) {
    if (stop.kind == 1) return foreground;
    if (stop.kind == 2) return background;
    return stop.color;
}

}  // namespace

Gradient gradient_normalized(const Gradient& gradient) {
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
    sort_by_position(g.stops);
    sort_by_position(g.alpha_stops);
    if (g.stops.empty()) g.stops.push_back(GradientStop{0.f, 0.5f, 0, Rgb{0.f, 0.f, 0.f}});
    if (g.stops.size() == 1) {
        const GradientStop only = g.stops.front();
        g.stops = {GradientStop{0.f, 0.5f, only.kind, only.color},
                   GradientStop{1.f, 0.5f, only.kind, only.color}};
    }
    if (g.alpha_stops.empty()) g.alpha_stops.push_back(AlphaStop{0.f, 0.5f, 1.f});
    if (g.alpha_stops.size() == 1) {
        const float a = g.alpha_stops.front().alpha;
        g.alpha_stops = {AlphaStop{0.f, 0.5f, a}, AlphaStop{1.f, 0.5f, a}};
    }
    g.smoothness = repaired(g.smoothness);
    return g;
}

ResolvedGradient gradient_resolve_colors(const Gradient& gradient, const Rgb& foreground,
                                         const Rgb& background) {
    const Gradient g = gradient_normalized(gradient);
    ResolvedGradient out;
    out.stops.reserve(g.stops.size());
    for (const GradientStop& s : g.stops)
        out.stops.push_back(ColorStop{s.pos, s.mid, stop_color(s, foreground, background)});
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
