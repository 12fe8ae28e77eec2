#pragma once
// HSB/HSL: re-encodes every pixel's three colour channels from one colour model (RGB,
// HSB, HSL) into another in whole 8-bit levels, so that hue, saturation and brightness
// or lightness can be edited as channels and converted back.
#include <cstdint>

#include "ops/op_kernel.h"
#include "pixels/pixel.h"

namespace orvane {

// Modes: 0 RGB, 1 HSB, 2 HSL (other values act as RGB). `input` is the model the channels
// are in, `order` the one they are written in. (0, 0) returns the pixel untouched; every
// other pair quantises to 256 levels. Alpha is kept bit for bit.
Rgba hsb_hsl_convert_pixel(const Rgba& pixel, int32_t input, int32_t order);

// "filter.other.hsb_hsl": `input` and `order` truncated, every pixel converted through
// the selection.
ApplyOpResult hsb_hsl_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                            const OpContext& context);

}  // namespace orvane
