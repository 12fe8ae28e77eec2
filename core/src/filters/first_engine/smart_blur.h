#pragma once
// Smart Blur: every colour channel smoothed along rows and columns by Gaussian weights
// that fall with the difference from the centre, never across a coherent edge; or the
// edges it finds drawn white on black ("Edge Only") or over the result ("Overlay Edge").
#include <cstdint>
#include <vector>

#include "ops/op_kernel.h"

namespace orvane {

struct SmartBlurSettings {
    float sigma = 0.f;
    std::vector<float> weights;  // exp(−½(i / σ)²), i = 0 … n − 1
    int32_t span = 1;            // how many lines across the edge test reaches
    int32_t iterations = 4;
    float smooth_threshold = 0.f;
    float edge_threshold = 0.f;
    int32_t mode = 0;            // 0 Normal, 1 Edge Only, 2 Overlay Edge

    int32_t margin() const { return (int32_t(weights.size()) - 1) * iterations + 2; }
};

SmartBlurSettings smart_blur_settings(float radius, float threshold, float quality, float mode);

ApplyOpResult smart_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context);

}  // namespace orvane
