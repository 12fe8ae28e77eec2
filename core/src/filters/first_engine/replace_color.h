#pragma once
// Replace Color: the colours near a sampled colour (compared in rounded Lab within the
// fuzziness) move toward their hue, saturation and lightness shifted.
#include <array>
#include <cstdint>

#include "ops/op_kernel.h"
#include "selection/color_range_weight.h"

namespace orvane {

// What the filter matches against: the fuzziness f and f / 3 rounded, the tuning constants
// of the tone ranges, the range mode (0: the sampled colour) and the sample's rounded Lab,
// kept twice (the low and high corner of its box).
struct ColorMatchRecord {
    int32_t fuzziness = 0;
    int32_t fuzziness_third = 0;
    std::array<float, 6> tuning = {105.f, 150.f, 0.2f, 0.4f, 65.f, 190.f};
    int32_t mode = 0;
    RoundedLab low{};
    RoundedLab high{};
};

struct ReplaceColorSettings {
    ColorMatchRecord record;
    float hue = 0.f;         // turns
    float saturation = 0.f;  // −1 … 1
    float lightness = 0.f;   // −1 … 1
};

// The sample is the foreground when `sample_r` is present and negative, otherwise
// (max(0, sample_r), max(0, sample_g), max(0, sample_b)) with absent keys 0.
ReplaceColorSettings replace_color_settings(const ParamMap& params, const OpContext& context);

// How strongly a pixel matches the record, 0 … 1.
float color_range_strength(const ColorMatchRecord& record, const Rgba& pixel);

// "image.adjust.replace_color" through the selection.
ApplyOpResult replace_color_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                  const OpContext& context);

}  // namespace orvane
