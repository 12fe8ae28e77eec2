/*
 * Computes single colour values for the tone adjustments from settings or tables the caller has
 * prepared. Levels has two routes to one answer: directly from a record, or through LevelsTables,
 * which the direct formulas fill beforehand. Input on the 8-bit grid is rounded to whole steps
 * between the stages, while other input stays continuous. Changes to the direct route must keep
 * both routes in agreement.
 */
#include "ops/adjust/tone_pixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numeric.h"
#include "ops/adjust/tone_tables.h"

namespace orvane {

namespace {

// The record's input as a share of its black … white range (white held to black + 2).
float levels_input_share(const LevelsChannel& record, float v) {
    const float raised = record.in_black + 2.f;
    // Black 100 with white 90 gives a white of 102, so the range stays 2 levels wide instead of
    // turning negative.
    const float hi = (raised != raised ? record.in_white : std::max(record.in_white, raised)) / 255.f;
    const float lo = record.in_black / 255.f;
    return clamp01((v - lo) / (hi - lo));
}

// What an input on the 8-bit grid gives once its share is rounded to the whole step `step`
// (round(255 t)): the gamma in whole 8-bit steps too.
float levels_grid_output(const LevelsChannel& record, float step) {
    const float t = step / 255.f;
    // Rounded twice on purpose of whole steps: step 128 at gamma 1 with outputs 50 … 200 gives
    // 125.29, which becomes 125 / 255.
    const float g8 = std::round(255.f * gamma_with_toe(t, record.gamma));
    return clamp01(std::round(g8 * (record.out_white - record.out_black) / 255.f + record.out_black) / 255.f);
}

}  // namespace

float apply_levels_record(const LevelsChannel& record, float v) {
    const float t = levels_input_share(record, v);
    // Input 100 / 255 with black 50 and white 200 has the share 1/3, which lands on step 85; the
    // gamma then starts from that step.
    if (on_8bit_grid(v)) return levels_grid_output(record, std::round(255.f * t));
    const float g = gamma_with_toe(t, record.gamma);
    return clamp01(record.out_black / 255.f + g * (record.out_white - record.out_black) / 255.f);
}

float levels_channel_value(const std::array<LevelsChannel, 4>& rows, size_t channel, float v) {
    return apply_levels_record(rows[0], apply_levels_record(rows[1 + channel], v));
}

LevelsTables levels_tables(const std::array<LevelsChannel, 4>& rows) {
    LevelsTables tables{rows, {}, {}};
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t step = 0; step < 256; ++step) tables.on_grid[r][step] = levels_grid_output(rows[r], float(step));
    // The on_grid rows must be complete before this loop, because the overload called here reads
    // them. The inner call applies the colour's record, the outer one the master.
    for (size_t c = 0; c < 3; ++c)
        for (size_t k = 0; k < 256; ++k)
            tables.channel[c][k] = apply_levels_record(tables, 0, apply_levels_record(tables, 1 + c, float(k) / 255.f));
    return tables;
}

float apply_levels_record(const LevelsTables& tables, size_t r, float v) {
    const LevelsChannel& record = tables.rows[r];
    // This has to be the same grid test as in the direct version, or the two would round different
    // inputs.
    if (!on_8bit_grid(v)) return apply_levels_record(record, v);
    const float step = std::round(255.f * levels_input_share(record, v));
    // A share that is NaN (a record of NaN bounds) has no step: worked out as before.
    if (!(step >= 0.f && step <= 255.f)) return levels_grid_output(record, step);
    return tables.on_grid[r][size_t(step)];
}

float levels_channel_value(const LevelsTables& tables, size_t channel, float v) {
    // An input that is exactly k / 255 takes the composed table, made by the same two steps.
    if (v >= 0.f && v <= 1.f && !std::signbit(v)) {
        const size_t k = size_t(v * 255.f + 0.5f);
        // Equality, not nearness, decides: 0.5 gives k = 128, but 128 / 255 is about 0.502, so it
        // takes the long way. Negative zero is turned away above because it would compare equal to
        // 0.
        if (float(k) / 255.f == v) return tables.channel[channel][k];
    }
    return apply_levels_record(tables, 0, apply_levels_record(tables, 1 + channel, v));
}

float interpolated_lookup(std::span<const float> table, float x) {
    const size_t n = table.size();
    const float t = clamp01(x) * float(n - 1);
    // Holding i to n - 2 lets x = 1 read the last entry: with 1024 entries t = 1023, i = 1022 and
    // the fraction is 1. The table needs at least two entries, or n - 2 wraps around.
    const size_t i = std::min(size_t(t), n - 2);
    return table[i] + (t - float(i)) * (table[i + 1] - table[i]);
}

std::optional<std::array<float, 5>> composite_curve_outputs(const ParamMap& params) {
    const std::optional<std::vector<CurvePoint>> points = read_curve_points(params, "");
    if (!points) return std::nullopt;
    const std::vector<float> table = curve_table_from_points(*points);
    std::array<float, 5> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = interpolated_lookup(table, float(i) * 0.25f) * 255.f;
    return out;
}

// Decodes with the power 2.2, applies gain, offset and gamma to the linear value, then encodes
// again by interpolating between 4096 even steps. Negative values are held to 0 before each power,
// which would otherwise give NaN.
float exposure_value(const ExposureSettings& s, float x) {
    const float lin = std::pow(std::max(x, 0.f), 2.2f);
    const float y = clamp01(std::pow(std::max(lin * s.gain + s.offset, 0.f), s.power)) * 4096.f;
    // At full white y is 4096; holding i to 4095 leaves a fraction of 1, so the result is exactly
    // the upper end, 1.
    const float i = std::min(std::floor(y), 4095.f);
    const float a = std::pow(i / 4096.f, 0.45454544f);
    const float b = std::pow((i + 1.f) / 4096.f, 0.45454544f);
    return clamp01(a + (y - i) * (b - a));
}

float posterize_value(int n, float x) {
    const float v = std::round(255.f * x);
    // With n = 4, x = 0.5 becomes level 128, band 2 and output 170 / 255. The limit n - 1 catches
    // input above 1, and the 0.0001 below keeps a product just under a whole number from dropping
    // a level.
    const float q = std::min(std::floor(v * float(n) / 256.f), float(n - 1));
    return std::floor(q * 255.f / float(n - 1) + 0.0001f) / 255.f;
}

float threshold_value(int level, float r, float g, float b) {
    // The weights add up to 100 and the 50 rounds to nearest: pure red gives 7700 / 100 = 77, so
    // it turns white at level 77 and black at 78.
    const int64_t lum = (30 * int64_t(to_byte(r)) + 59 * int64_t(to_byte(g)) + 11 * int64_t(to_byte(b)) + 50) / 100;
    return lum >= level ? 1.f : 0.f;
}

float solarize_value(float x) { return x > 0.5f ? 1.f - x : x; }

// With positive contrast the brightness is added before the steepening and is scaled with it;
// otherwise it is added after. At k = 0 both forms are x + brightness. At k = 1 the scale is held
// to 10000, and at k = -1 all input gives pivot + brightness.
float legacy_brightness_contrast_value(const LegacyContrast& s, float x) {
    if (s.k > 0.f) {
        const float scale = 1.f / std::max(1.f - s.k, 0.0001f);
        return clamp01((x + s.brightness - s.pivot) * scale + s.pivot);
    }
    return clamp01((x - s.pivot) * (s.k + 1.f) + s.pivot + s.brightness);
}

float level_range_value(const LevelRange& range, float x) {
    return clamp01((x - range.low) / (range.high - range.low));
}

// The clamp comes before the power, so the base is never negative. With low 20, high 220 and gamma
// 2, level 70 gives 0.25 and then 0.5.
float color_correction_value(float low, float high, float gamma, float x) {
    return std::pow(clamp01((255.f * x - low) / (high - low)), 1.f / gamma);
}

}  // namespace orvane
