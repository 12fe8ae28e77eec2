#pragma once
// NTSC Colors: darkens colours too saturated for NTSC video. From the proportions of a
// colour's channels a limit table gives the largest value its strongest channel may take,
// and a brighter colour is scaled down to it.
#include <array>
#include <cstdint>

#include "ops/op_kernel.h"

namespace orvane {

// The limit (1 … 254 on the 0 … 255 scale, 256 for none) of channel ordering o (0 … 5),
// coarse step r (the weakest channel's step) and middle-channel step t.
float ntsc_limit_lookup(int32_t ordering, int32_t coarse, int32_t middle);

// The colour held to the limit of its proportions (channels 0 … 1); unchanged when within.
std::array<float, 3> ntsc_safe_color(float r, float g, float b);

// One straight RGBA pixel in place; alpha kept.
void ntsc_colors_pixel(float* rgba);

// "filter.video.ntsc_colors" of the extended engine, weighted by the selection.
ApplyOpResult ntsc_colors_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                const OpContext& context);

}  // namespace orvane
