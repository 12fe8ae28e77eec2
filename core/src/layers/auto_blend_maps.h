#pragma once
// The focus measure and layer masks of Auto-Blend Layers' Stack Images.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

// Floats of the W × H × 4 working buffer, counted in 64 bits: 0 when W or H ≤ 0, none
// when the canvas passes the dense-buffer limit.
std::optional<size_t> auto_blend_buffer_floats(int64_t width, int64_t height);

// The layer's focus over the canvas, W × H values row by row: the magnitude of the luma
// Laplacian |4L − the four neighbours| (neighbours clamped to the canvas), −1 where the
// pixel or a neighbour has alpha below 0.5. Not blurred: the sharpest layer wins pixel by
// pixel. Fails with "the area is too large to process".
Result<std::vector<float>> auto_blend_focus_map(const TileMap& layer, int32_t width, int32_t height);

// One mask per layer index of [0, count): opaque grey, white where `labels` (one per
// canvas pixel, row by row) picks that layer, softened by a box blur of radius 2 with
// two passes, covering the whole canvas. Missing labels pick nothing. Fails with "the
// area is too large to process".
Result<std::vector<TileMap>> auto_blend_masks(size_t count, std::span<const size_t> labels, int32_t width,
                                              int32_t height);

}  // namespace orvane
