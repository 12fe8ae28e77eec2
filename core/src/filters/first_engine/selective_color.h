#pragma once
// Selective Color: cyan, magenta, yellow and black ink added or removed in nine colour
// ranges, relative to the ink present or absolutely; 8-bit pixels stay on whole levels.
#include <array>

#include "ops/op_kernel.h"
#include "pixels/pixel.h"

namespace orvane {

// Rows: reds, yellows, greens, cyans, blues, magentas, whites, neutrals, blacks; columns:
// cyan, magenta, yellow, black, as fractions (−1 … 1).
using SelectiveColorTable = std::array<std::array<float, 4>, 9>;

struct SelectiveColorSettings {
    SelectiveColorTable table{};
    bool absolute = false;
};

// The 36 "<range>_<ink>" keys, then the row `colors` names overwritten by the dialog's
// `cyan`, `magenta`, `yellow`, `black`; `method` ≥ 0.5 is absolute.
SelectiveColorSettings selective_color_settings(const ParamMap& params);

// One straight pixel through the table; alpha kept.
Rgba selective_color_pixel(const Rgba& pixel, const SelectiveColorSettings& settings);

// "image.adjust.selective_color" through the selection.
ApplyOpResult selective_color_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                    const OpContext& context);

}  // namespace orvane
