#pragma once
// Dense straight-alpha pixel buffers over a rectangle, the working form of compositing.
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "pixels/blend/blend_mode.h"
#include "pixels/pixel.h"
#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

using DenseBuffer = std::vector<Rgba>;

// width × height transparent pixels (an empty rectangle gives an empty buffer).
DenseBuffer zeroed_buffer(const Rect& rect);

// Row y (0 = top) of a buffer of the given width.
inline std::span<Rgba> buffer_row(DenseBuffer& buffer, int32_t width, int32_t y) {
    return std::span<Rgba>(buffer.data() + size_t(y) * size_t(width), size_t(width));
}
inline std::span<const Rgba> buffer_row(const DenseBuffer& buffer, int32_t width, int32_t y) {
    return std::span<const Rgba>(buffer.data() + size_t(y) * size_t(width), size_t(width));
}

// Puts src onto dst with factor by blend_rows in `mode`, or by dissolve_rows when the
// mode is Dissolve; rows run on the pool.
void blend_buffer_onto(DenseBuffer& dst, const DenseBuffer& src, const Rect& rect, BlendMode mode, float factor);
// blend_rows_masked over whole buffers (colour only, dst alpha kept).
void blend_buffer_masked(DenseBuffer& dst, const DenseBuffer& src, const Rect& rect, BlendMode mode, float factor);
// Rounds every float to a multiple of 1/255 (8-bit documents).
void round_buffer_to_8bit(DenseBuffer& buffer);
// Calls f(first, end) over chunks of pixel indices on the pool.
void for_buffer_pixels(size_t count, const std::function<void(size_t, size_t)>& f);

// The buffer cut into 256 × 256 tiles at document positions, pruned.
TileMap dense_buffer_to_tiles(const Rect& rect, const DenseBuffer& buffer);

}  // namespace orvane
