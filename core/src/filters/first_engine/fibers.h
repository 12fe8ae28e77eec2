#pragma once
// Fibers: the document rectangle painted with fractal value noise stretched along y,
// between the foreground and the background colour; the texture belongs to the document.
#include <cstdint>

#include "ops/op_kernel.h"

namespace orvane {

struct FibersSettings {
    uint32_t key = 0xF1B3u;  // the noise seed: `seed` xor 0xF1B3
    float x_scale = 1.f;
    float y_scale = 1.f;
    float contrast = 1.f;
};

FibersSettings fibers_settings(const ParamMap& params);

// The blend towards the background (0 … 1) at a document pixel.
float fibers_value(const FibersSettings& s, int32_t x, int32_t y);

ApplyOpResult fibers_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context);

}  // namespace orvane
