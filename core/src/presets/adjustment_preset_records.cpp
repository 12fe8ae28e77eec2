/*
 * Looks up named floats in a parameter map and shapes them into fixed-size levels records or lists
 * of curve points, with a default for each missing key. Levels are rounded and clamped to
 * integers, whereas curve points stay as floats. Writing is separate: the caller supplies records
 * already in signed 16-bit form.
 */
#include "presets/adjustment_preset_records.h"

#include <cmath>
#include <string>

namespace orvane {

namespace {

// Clamps before the cast, since an out-of-range conversion is undefined; `lo` and `hi` must
// themselves fit uint16_t.
uint16_t held(float v, float lo, float hi) {
    const double r = std::round(double(v));
    if (!(r >= lo)) return uint16_t(lo);  // NaN too
    return uint16_t(r > hi ? hi : r);
}

float value_or(const ParamMap& params, const std::string& key, float fallback) {
    const auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

}  // namespace

float levels_channel_param(const ParamMap& params, size_t channel, size_t plain_channel, std::string_view key,
                           float fallback) {
    // With plain channel 0, "gamma" is read for channel 0 and "green_gamma" for channel 2. A plain
    // channel of 4 or more matches none of the four, so even the first reads "rgb_gamma".
    const std::string name = channel == plain_channel ? std::string(key)
                                                      : std::string(kLevelsChannels[channel % 4]) + "_" + std::string(key);
    return value_or(params, name, fallback);
}

std::array<LevelsRecord, 4> levels_preset_records(const ParamMap& params, size_t plain_channel) {
    std::array<LevelsRecord, 4> out;
    for (size_t c = 0; c < 4; ++c) {
        const auto v = [&](std::string_view key, float fallback) {
            return levels_channel_param(params, c, plain_channel, key, fallback);
        };
        // Gamma is scaled before rounding to keep two decimals: 1.5 becomes 150, and 12 becomes
        // 1200, held to 999.
        out[c] = LevelsRecord{held(v("in_black", 0), 0, 255), held(v("in_white", 255), 0, 255),
                              held(v("out_black", 0), 0, 255), held(v("out_white", 255), 0, 255),
                              held(v("gamma", 1) * 100.f, 10, 999)};
    }
    return out;
}

std::vector<CurvePoint> curve_points_from_params(const ParamMap& params, std::string_view prefix, size_t first,
                                                 size_t end) {
    std::vector<CurvePoint> out;
    // Keys carry the absolute index, so first = 1 and end = 3 read x1, y1, x2, y2.
    for (size_t i = first; i < end; ++i) {
        const std::string n = std::to_string(i);
        out.push_back(CurvePoint{value_or(params, std::string(prefix) + "x" + n, 0.f),
                                 value_or(params, std::string(prefix) + "y" + n, 0.f)});
    }
    return out;
}

void write_be_i16_records(std::span<const I16Record> records, const I16Record& fallback, ByteWriter& writer,
                          size_t count) {
    // Records beyond `count` are not written.
    for (size_t i = 0; i < count; ++i)
        for (int16_t v : i < records.size() ? records[i] : fallback) writer.put_i16_be(v);
}

}  // namespace orvane
