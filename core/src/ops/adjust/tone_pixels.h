#pragma once
// The per-channel functions of the tone adjustments: what each does to one colour value
// once its tables and constants are built. Alpha is never theirs to change.
#include <array>
#include <optional>
#include <span>

#include "ops/adjust/auto_levels.h"
#include "ops/adjust/tone_param_lists.h"
#include "pixels/channel_rules.h"

namespace orvane {

// One Levels record applied to v: white held to at least black + 2; 8-bit input is
// computed in whole 8-bit steps.
float apply_levels_record(const LevelsChannel& record, float v);
// The channel's own record (rows[1 + channel]), then the master record (rows[0]).
float levels_channel_value(const std::array<LevelsChannel, 4>& rows, size_t channel, float v);

// The Levels rows with what each record gives at each of the 256 whole steps its input
// lands on when that input lies on the 8-bit grid: there the record's gamma (two powf) is
// looked up rather than worked out for every pixel, and the result is the same float.
// `channel` holds what a colour channel's record and then the master record give for each
// input exactly k / 255 (an 8-bit picture's values, and a quick picture snapped to the grid),
// looked up in one step.
struct LevelsTables {
    std::array<LevelsChannel, 4> rows;
    std::array<std::array<float, 256>, 4> on_grid;
    std::array<std::array<float, 256>, 3> channel;
};
LevelsTables levels_tables(const std::array<LevelsChannel, 4>& rows);
// apply_levels_record(tables.rows[r], v), bit for bit.
float apply_levels_record(const LevelsTables& tables, size_t r, float v);
// levels_channel_value(tables.rows, channel, v), bit for bit.
float levels_channel_value(const LevelsTables& tables, size_t channel, float v);

// T[i] + (t − i)(T[i + 1] − T[i]) at t = clamp(x) · (n − 1); not clamped afterwards.
float interpolated_lookup(std::span<const float> table, float x);

// What the composite curve's point list maps 0, 25, 50, 75 and 100 % to (0 … 255), read
// off its table the way Curves maps a pixel; none when the list is absent (the "p" keys
// then are the curve).
std::optional<std::array<float, 5>> composite_curve_outputs(const ParamMap& params);

struct ExposureSettings {
    float gain = 1.f, offset = 0.f, power = 1.f;
};
float exposure_value(const ExposureSettings& s, float x);

// n ≥ 2 levels.
float posterize_value(int n, float x);
// 1 when the integer luminance of the 8-bit levels is at least `level`, else 0.
float threshold_value(int level, float r, float g, float b);
// 1 − x above 0.5, else x.
float solarize_value(float x);

struct LegacyContrast {
    float k = 0.f, brightness = 0.f, pivot = 0.f;
};
float legacy_brightness_contrast_value(const LegacyContrast& s, float x);

// clamp((x − low) / (high − low)).
float level_range_value(const LevelRange& range, float x);
// clamp((255 x − low) / (high − low))^(1 / gamma), low and high on the 0 … 255 scale.
float color_correction_value(float low, float high, float gamma, float x);

}  // namespace orvane
