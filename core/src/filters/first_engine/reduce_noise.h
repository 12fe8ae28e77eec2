#pragma once
// Reduce Noise: in CIE L*a*b*, lightness noise averaged among similar values, lightness
// detail sharpened again, and chroma noise pulled toward the median of each chroma plane.
#include <cstdint>
#include <span>
#include <vector>

#include "ops/op_kernel.h"

namespace orvane {

struct NoiseSettings {
    float strength = 0.f;  // 0 … 10
    float preserve = 0.f;  // fraction 0 … 1
    float sharpen = 0.f;   // 0 … 100
    float color = 0.f;     // 0 … 100
    int32_t color_radius = 1;

    float gain() const;           // the lightness smoothing's share, 0 when off
    int32_t window() const;       // its window radius: 2 from strength 8, else 1
    float sharpen_amount() const; // (sharpen / 25)^2.5 · 0.14
    int32_t margin() const { return color_radius + 3; }
};

NoiseSettings noise_settings(const ParamMap& params);

// A chroma plane (a* or b*) moved toward the median of its values quantised to 256 levels
// (radius `radius`, edges repeated), by min(color / 30, 1).
void chroma_median_blend(std::vector<float>& plane, int32_t width, int32_t height, int32_t radius, float color);

ApplyOpResult reduce_noise_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                 const OpContext& context);

}  // namespace orvane
