#pragma once
// The records of the Levels and Curves preset files, made from the adjustments'
// parameter maps.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/byte_writer.h"
#include "model/param_map.h"

namespace orvane {

// Input black, input white, output black, output white, gamma × 100.
struct LevelsRecord {
    uint16_t in_black = 0;
    uint16_t in_white = 255;
    uint16_t out_black = 0;
    uint16_t out_white = 255;
    uint16_t gamma = 100;
    friend bool operator==(const LevelsRecord&, const LevelsRecord&) = default;
};

// "rgb", "red", "green", "blue".
inline constexpr std::array<std::string_view, 4> kLevelsChannels = {"rgb", "red", "green", "blue"};

// The key itself for the channel the plain keys describe, else "<channel>_<key>"; the
// default when the map lacks it.
float levels_channel_param(const ParamMap& params, size_t channel, size_t plain_channel, std::string_view key,
                           float fallback);

// `count` records of five signed 16-bit numbers, big-endian in their stored order: the
// given records while there are any, then the default one.
using I16Record = std::array<int16_t, 5>;
void write_be_i16_records(std::span<const I16Record> records, const I16Record& fallback, ByteWriter& writer,
                          size_t count);

// One record per channel of kLevelsChannels: levels 0 … 255 rounded, gamma 10 … 999.
std::array<LevelsRecord, 4> levels_preset_records(const ParamMap& params, size_t plain_channel);

struct CurvePoint {
    float x = 0.f;
    float y = 0.f;
    friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
};

// Points first … end − 1 from "<prefix>x<i>" and "<prefix>y<i>" (0 when missing).
std::vector<CurvePoint> curve_points_from_params(const ParamMap& params, std::string_view prefix, size_t first,
                                                 size_t end);

}  // namespace orvane
