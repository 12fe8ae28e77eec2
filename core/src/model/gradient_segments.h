#pragma once
// Where a position falls among a gradient's stops, bent by the segment's mid-point; the
// mid-points of reversed stops; the Gradient Map's gradient read from its parameters.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/gradient.h"
#include "model/param_map.h"

namespace orvane {

// Segment `index` (from stop index to index + 1) and the blend factor u between them.
struct StopSegment {
    size_t index = 0;
    float u = 0.f;
    friend bool operator==(const StopSegment&, const StopSegment&) = default;
};

// The segment holding t among stops sorted by position: none with fewer than two stops,
// before the first stop, or at or past the last. The mid-point (held to 0.01 … 0.99)
// maps to u = 0.5; a position on an inner stop starts its segment with u = 0.
std::optional<StopSegment> gradient_segment_at(std::span<const GradientStop> stops, float t);
std::optional<StopSegment> opacity_segment_at(std::span<const AlphaStop> stops, float t);

// The mid-points of the same stops in reverse order: each segment's mid-point mirrored,
// the new last stop's 0.5.
std::vector<float> reversed_stop_midpoints(std::span<const float> mids);

// The most colour stops a gradient reads from "gm_" keys: the count comes from dialogs,
// actions and documents, and the stop list is sized by it.
inline constexpr size_t kMaxGradientMapStops = 1024;

// The value under "gm_<i>_<field>", or 0.
float gradient_map_stop_param(const ParamMap& params, size_t index, std::string_view field);
// Stops first … end − 1 from the fields "pos", "mid", "r", "g", "b" and "kind" (held to
// 0 … 255, truncated).
std::vector<GradientStop> gradient_stops_from_params(const ParamMap& params, size_t first, size_t end);

// The Gradient Map's edited gradient as its "gm_" keys carry it, the one reader of them
// (operation parameters and adjustment-layer records alike): none without "gm_n";
// otherwise "Custom" with "gm_n" stops (truncated; NaN and negative give none; at most
// kMaxGradientMapStops, bounded before anything is sized), no opacity stops, smoothness
// "gm_smooth" (1 when absent), clamped and sorted by gradient_clamped_and_sorted.
std::optional<Gradient> gradient_map_from_params(const ParamMap& params);

}  // namespace orvane
