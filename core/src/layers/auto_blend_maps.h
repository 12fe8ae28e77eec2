#pragma once
// The focus maps and layer masks of Auto-Blend Layers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

// Floats of the W × H × 4 working buffer, counted in 64 bits: 0 when W or H ≤ 0, none
// when the canvas is too large to allocate.
std::optional<size_t> auto_blend_buffer_floats(int64_t width, int64_t height);

// One focus map per layer, in order: W × H values row by row, the blurred magnitude of
// the luminance Laplacian, −1 (before blurring) where a pixel or a neighbour is not
// opaque enough to count. Fails with "the canvas is too large for Auto-Blend".
Result<std::vector<std::vector<float>>> auto_blend_focus_maps(std::span<const TileMap> layers, int32_t width,
                                                              int32_t height);

// For each layer index of [first, last): none for index 0 (the first layer stays
// unmasked), otherwise an opaque grey mask, white where `labels` (one per canvas pixel,
// row by row) picks that layer, softened, placed at the offset. Missing labels pick
// nothing. Fails with "the canvas is too large for Auto-Blend".
Result<std::vector<std::optional<TileMap>>> auto_blend_masks(size_t first, size_t last,
                                                             std::span<const size_t> labels, int32_t width,
                                                             int32_t height, int32_t offset_x, int32_t offset_y);

}  // namespace orvane
