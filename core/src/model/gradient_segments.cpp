/*
 * Finds which two stops enclose a position and how far between them it lies, with one template
 * serving colour and opacity stops. It also builds a gradient from flat numeric parameters,
 * bounding the stop count before reading any stop and repairing the result at the end.
 */
#include "model/gradient_segments.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/gradient_record.h"

namespace orvane {

namespace {

template <class Stop>
std::optional<StopSegment> segment_at(std::span<const Stop> stops, float t) {
    const size_t n = stops.size();
    if (n < 2) return std::nullopt;
    // Moves on while the next stop is at or before t, so among stops at one position the last one
    // starts the segment.
    size_t i = 0;
    while (i + 1 < n && !(stops[i + 1].pos > t)) ++i;
    if (i + 1 >= n) return std::nullopt;
    if (t < stops[i].pos) return std::nullopt;
    const float m = std::clamp(stops[i].mid, 0.01f, 0.99f);
    const float f = (t - stops[i].pos) / std::max(stops[i + 1].pos - stops[i].pos, 0.000001f);
    // Two straight lines meeting at the mid-point: with m = 0.25, f = 0.125 gives u = 0.25 and f =
    // 0.625 gives u = 0.75.
    const float u = m > f ? f / m * 0.5f : 0.5f + 0.5f * (f - m) / (1.f - m);
    return StopSegment{i, u};
}

}  // namespace

std::optional<StopSegment> gradient_segment_at(std::span<const GradientStop> stops, float t) { return segment_at(stops, t); }

std::optional<StopSegment> opacity_segment_at(std::span<const AlphaStop> stops, float t) { return segment_at(stops, t); }

std::vector<float> reversed_stop_midpoints(std::span<const float> mids) {
    const size_t n = mids.size();
    std::vector<float> out(n, 0.5f);
    // Mid-points 0.3, 0.6, 0.5 become 0.4, 0.7, 0.5; the old last one belongs to no segment and is
    // ignored.
    for (size_t k = 0; k + 1 < n; ++k) out[k] = 1.f - mids[n - 2 - k];
    return out;
}

float gradient_map_stop_param(const ParamMap& params, size_t index, std::string_view field) {
    const auto it = params.find("gm_" + std::to_string(index) + "_" + std::string(field));
    return it == params.end() ? 0.f : it->second;
}

std::vector<GradientStop> gradient_stops_from_params(const ParamMap& params, size_t first, size_t end) {
    std::vector<GradientStop> out;
    for (size_t i = first; i < end; ++i) {
        GradientStop s;
        s.pos = gradient_map_stop_param(params, i, "pos");
        s.mid = gradient_map_stop_param(params, i, "mid");
        s.color = Rgb{gradient_map_stop_param(params, i, "r"), gradient_map_stop_param(params, i, "g"),
                      gradient_map_stop_param(params, i, "b")};
        const float kind = gradient_map_stop_param(params, i, "kind");
        // Bounded before the cast, since converting a float outside the type's range is undefined;
        // NaN fails both tests and gives 0.
        s.kind = kind >= 255.f ? 255 : kind > 0.f ? uint8_t(kind) : 0;
        out.push_back(s);
    }
    return out;
}

std::optional<Gradient> gradient_map_from_params(const ParamMap& params) {
    const auto n = params.find("gm_n");
    if (n == params.end()) return std::nullopt;
    const float count = n->second > 0.f ? std::min(std::trunc(n->second), float(kMaxGradientMapStops)) : 0.f;
    Gradient g;
    g.name = "Custom";
    g.stops = gradient_stops_from_params(params, 0, size_t(count));
    const auto smooth = params.find("gm_smooth");
    g.smoothness = smooth == params.end() ? 1.f : smooth->second;
    // The list may still have fewer than two stops and has no opacity stops, so it needs
    // gradient_normalized before gradient_sample can read it.
    return gradient_clamped_and_sorted(g);
}

}  // namespace orvane
