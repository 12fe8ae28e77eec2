#pragma once
// Camera Raw Filter: a one-pass development of a layer's pixels: a look with its amount,
// white balance and exposure in linear light, tone (highlights, shadows, whites, blacks,
// texture, clarity), contrast, dehaze, saturation and vibrance, and a vignette about the
// document's centre.
#include <cstdint>
#include <span>
#include <vector>

#include "ops/op_kernel.h"

namespace orvane {

// A horizontal then a vertical running mean over the 2r + 1 samples centred on each value
// of a width × height plane, always divided by 2r + 1 (samples beyond the plane count 0).
// Under a raised stop flag some values stay zero (the caller checks the flag).
std::vector<float> box_blur_plane(std::span<const float> plane, int32_t width, int32_t height, int32_t r);

ApplyOpResult camera_raw_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context);

}  // namespace orvane
