#pragma once
// Oil Paint: colour smeared along the local direction of the image's structure (a line
// integral along an orientation field from the luminance's structure tensor), with an
// optional relief light ("shine").
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "ops/op_kernel.h"

namespace orvane {

struct OilPaintSettings {
    int32_t stroke_length = 5;  // ceil(2.5 c)
    float stylization = 0.6f;   // clamp(stylization, 0.1, 10) + 0.5, the tensor's smoothing
    float cleanliness = 2.f;    // c = clamp(cleanliness, 0, 10) + 2
    float shine = 0.f;          // shine / 10

    int32_t margin() const { return stroke_length + int32_t(std::ceil(3.f * stylization)) + 4; }
};

OilPaintSettings oil_paint_settings(const ParamMap& params);

// Per pixel of a width × height plane: (gx², gx·gy, gy², 1) of its Sobel gradients,
// neighbours clamped to the plane. Rows on the pool; under a raised stop flag some stay
// zero (the caller checks the flag).
std::vector<float> structure_tensor_pass(std::span<const float> plane, int32_t width, int32_t height);

// Per pixel of a smoothed tensor buffer: the unit stroke direction (cos, sin) of
// ½ atan2(2b, a − c) + π/2.
std::vector<float> structure_orientation(std::span<const float> tensor);

ApplyOpResult oil_paint_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                              const OpContext& context);

}  // namespace orvane
