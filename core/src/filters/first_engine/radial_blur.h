#pragma once
// Radial Blur: the pixels of the selection's bounding box (the document without one)
// averaged along circles around a centre (spin) or along rays from it (zoom).
#include <cstdint>

#include "ops/op_kernel.h"

namespace orvane {

struct RadialBlurSettings {
    bool zoom = false;
    float amount = 0.f;          // spin: degrees swept in all
    float zoom_strength = 0.f;   // amount / 100 · 0.245 + 0.0005
    float step = 2.f;            // 2, 1, 0.5 by quality
    int32_t sample_limit = 64;   // 64, 256, 512 by quality
};

RadialBlurSettings radial_blur_settings(const ParamMap& params);

struct RadialSamples {
    int64_t needed = 1;
    int32_t taken = 1;
};

// How many samples a pixel at distance d from the centre needs and takes.
RadialSamples radial_blur_samples(const RadialBlurSettings& s, float d);

ApplyOpResult radial_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                const OpContext& context);

}  // namespace orvane
