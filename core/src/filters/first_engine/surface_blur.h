#pragma once
// Surface Blur: each colour channel the mean of its square neighbourhood, every neighbour
// weighted by how close its value is to the centre's, so flat areas smooth and edges stay.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "ops/op_kernel.h"

namespace orvane {

// (dx, dy) for dy = −r … r, then dx = −r … r.
std::vector<std::pair<int32_t, int32_t>> square_window_offsets(int32_t r);

// One pass over a width × height premultiplied buffer: every colour channel the mean of
// the samples at the offsets (clamped to the buffer) weighted by max(0, 1 − |s − c| / t);
// alpha kept. Rows on the pool; under a raised stop flag some stay zero (the caller
// checks the flag).
std::vector<float> surface_blur_buffer(int32_t width, int32_t height, float t, std::span<const float> buffer,
                                       const std::vector<std::pair<int32_t, int32_t>>& offsets);

ApplyOpResult surface_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                 const OpContext& context);

}  // namespace orvane
