#pragma once
// The lists Levels and Curves read from their parameter maps: the five Levels values of
// each channel, and the hidden curve point lists with their tables.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "model/param_map.h"

namespace orvane {

// in_black, gamma, in_white, out_black, out_white on the 0 … 255 scale.
struct LevelsChannel {
    float in_black = 0, gamma = 1, in_white = 255, out_black = 0, out_white = 255;
};

// Rows "rgb", "red", "green", "blue": the channel chosen by "channel" (rounded, limited to
// 0 … 3) reads the plain keys, the others their prefixed keys ("red_in_black").
std::array<LevelsChannel, 4> levels_channel_rows(const ParamMap& params);

struct CurvePoint {
    float x, y;
};

inline constexpr size_t kCurveTableSize = 1024;
inline constexpr size_t kMaxCurvePoints = 14;

// prefix + "n" truncated (negative as 0); at most 1 gives none; otherwise the first
// min(n, 14) points (prefix "x" i, prefix "y" i), divided by 255, unsorted.
std::optional<std::vector<CurvePoint>> curve_points_from_params(const ParamMap& params, std::string_view prefix);
// The points above sorted by x (stable), a point within 0.0001 of the last kept x
// dropped; fewer than two left gives none.
std::optional<std::vector<CurvePoint>> read_curve_points(const ParamMap& params, std::string_view prefix);
// 1024 samples of the natural spline through the points, clamped to 0 … 1; no point
// gives the identity (entry i = i / 1023).
std::vector<float> curve_table_from_points(const std::vector<CurvePoint>& points);
// The table of curve `name` ("r", "g", "b"), or none when the curve is absent.
std::optional<std::vector<float>> curve_lut_from_params(const ParamMap& params, std::string_view name);

}  // namespace orvane
