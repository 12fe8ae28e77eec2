/*
 * Reads the Levels rows and the curve point lists from the flat parameter map and samples the
 * curves into tables. A curve passes through three stages: raw points by index, points sorted and
 * thinned, then a clamped spline table. A missing or too short list travels up as an empty
 * optional, so the caller can fall back or skip the curve.
 */
#include "ops/adjust/tone_param_lists.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ops/adjust/composed_key_params.h"
#include "pixels/cubic_spline.h"

namespace orvane {
namespace {

// The position is the row number: the master must stay at 0 and the colours at 1 … 3, as the
// Levels functions index them that way.
constexpr std::array<std::string_view, 4> kLevelsChannels{"rgb", "red", "green", "blue"};

// A count key: truncated to an unsigned integer, negative and NaN as 0.
size_t count_of(float v) {
    if (!(v > 0.f)) return 0;
    // The limit is tested before the cast, because converting a float beyond the integer's range
    // is undefined.
    return v >= 4294967295.f ? size_t(4294967295u) : size_t(v);
}

}  // namespace

std::array<LevelsChannel, 4> levels_channel_rows(const ParamMap& params) {
    const float channel = std::round(op_param(params, "channel"));
    // NaN is caught first, since clamp would pass it on to the cast. A channel of 1.5 rounds to 2
    // and picks "green".
    const size_t chosen = channel != channel ? 0 : size_t(std::clamp(channel, 0.f, 3.f));
    std::array<LevelsChannel, 4> rows;
    for (size_t k = 0; k < rows.size(); ++k) {
        const std::string_view w = kLevelsChannels[k];
        // The values fill LevelsChannel by position, so their order must follow its fields.
        rows[k] = {
            param_by_range_key(params, w, k, chosen, "in_black"), param_by_range_key(params, w, k, chosen, "gamma"),
            param_by_range_key(params, w, k, chosen, "in_white"), param_by_range_key(params, w, k, chosen, "out_black"),
            param_by_range_key(params, w, k, chosen, "out_white")};
    }
    return rows;
}

std::optional<std::vector<CurvePoint>> curve_points_from_params(const ParamMap& params, std::string_view prefix) {
    const std::string p(prefix);
    const size_t n = count_of(op_param(params, p + "n"));
    if (n <= 1) return std::nullopt;
    std::vector<CurvePoint> points;
    // With the prefix "r" the keys are "rn", "rx0", "ry0" and so on. The cap also bounds the loop
    // when the count key is huge.
    for (size_t i = 0; i < std::min(n, kMaxCurvePoints); ++i) {
        const std::string index = std::to_string(i);
        points.push_back({op_param(params, p + "x" + index) / 255.f, op_param(params, p + "y" + index) / 255.f});
    }
    return points;
}

std::optional<std::vector<CurvePoint>> read_curve_points(const ParamMap& params, std::string_view prefix) {
    std::optional<std::vector<CurvePoint>> read = curve_points_from_params(params, prefix);
    if (!read) return std::nullopt;
    std::stable_sort(read->begin(), read->end(), [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    std::vector<CurvePoint> kept;
    // Each point is compared with the last kept one, not the last read. Inputs 128 and 128.02 lie
    // about 0.00008 apart after the division by 255, so the second goes; at equal x the first
    // listed stays. This keeps near-zero intervals out of the spline.
    for (const CurvePoint& point : *read)
        if (kept.empty() || !(std::fabs(point.x - kept.back().x) < 0.0001f)) kept.push_back(point);
    if (kept.size() < 2) return std::nullopt;
    return kept;
}

std::vector<float> curve_table_from_points(const std::vector<CurvePoint>& points) {
    std::vector<float> table(kCurveTableSize);
    if (points.empty()) {
        for (size_t i = 0; i < table.size(); ++i) table[i] = float(i) / float(kCurveTableSize - 1);
        return table;
    }
    std::vector<float> xs, ys;
    for (const CurvePoint& point : points) {
        xs.push_back(point.x);
        ys.push_back(point.y);
    }
    table = cubic_spline_lut(xs, ys, kCurveTableSize);
    // A spline can swing past its points between them, even when all of them lie inside 0 … 1.
    for (float& v : table) v = std::clamp(v, 0.f, 1.f);
    return table;
}

std::optional<std::vector<float>> curve_lut_from_params(const ParamMap& params, std::string_view name) {
    const std::optional<std::vector<CurvePoint>> points = read_curve_points(params, name);
    if (!points) return std::nullopt;
    return curve_table_from_points(*points);
}

}  // namespace orvane
