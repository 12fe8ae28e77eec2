#pragma once
// The one dense float RGBA rectangle: the working form of compositing and the flattened
// picture handed to exporters and previews.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "pixels/blend/blend_mode.h"
#include "pixels/pixel.h"
#include "base/rect.h"
#include "pixels/tile_map.h"
#include "base/recycled_memory.h"

namespace orvane {

// Pixel storage of dense buffers: whole-canvas buffers come and go with every composite, so
// their memory is recycled instead of fresh zero-filled pages, and a plain resize leaves the
// new pixels unset, so that a whole-canvas buffer is not zeroed on one thread before the pool
// writes every pixel anyway.
using RecycledPixels = std::vector<Rgba, UnsetRecyclingAllocator<Rgba>>;

// The pixels of a document rectangle, row by row from its top, no gaps between rows
// (rect.width × rect.height of them, or none for an empty rectangle).
struct DenseBuffer {
    Rect rect;
    RecycledPixels pixels;

    // Index of the document pixel (x, y); callers pass positions inside `rect`.
    size_t index_of(int32_t x, int32_t y) const {
        return size_t(int64_t(y) - rect.y) * size_t(rect.width) + size_t(int64_t(x) - rect.x);
    }
    const Rgba& pixel_at(int32_t x, int32_t y) const { return pixels[index_of(x, y)]; }
    // Row y of the rectangle (0 = top).
    std::span<Rgba> row(int32_t y) { return {pixels.data() + size_t(y) * size_t(rect.width), size_t(rect.width)}; }
    std::span<const Rgba> row(int32_t y) const {
        return {pixels.data() + size_t(y) * size_t(rect.width), size_t(rect.width)};
    }
    // (0.299 r + 0.587 g + 0.114 b) · a of the pixel at (x, y), x clamped to 0 … w − 1 and
    // y to 0 … h − 1 (w, h ≥ 1 and inside the rectangle).
    float luma_alpha_clamped(int32_t w, int32_t h, int32_t x, int32_t y) const {
        const Rgba& p = pixel_at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
        return (0.299f * p.r + 0.587f * p.g + 0.114f * p.b) * p.a;
    }
};

// The rectangle's pixels, all transparent (large ones cleared on the pool).
DenseBuffer zeroed_buffer(const Rect& rect);
// The rectangle's pixels left as the memory holds them, for callers that write every pixel.
DenseBuffer uninitialised_buffer(const Rect& rect);
// Makes every pixel transparent (large buffers on the pool).
void clear_buffer(DenseBuffer& buffer);

// Puts src onto dst (the same rectangle) with factor by blend_rows in `mode`, or by
// dissolve_rows when the mode is Dissolve; rows run on the pool.
void blend_buffer_onto(DenseBuffer& dst, const DenseBuffer& src, BlendMode mode, float factor);
// blend_rows_masked over whole buffers (colour only, dst alpha kept).
void blend_buffer_masked(DenseBuffer& dst, const DenseBuffer& src, BlendMode mode, float factor);
// Rounds every float to a multiple of 1/255 (8-bit documents).
void round_buffer_to_8bit(DenseBuffer& buffer);
// Calls f(first, end) over chunks of pixel indices on the pool.
void for_buffer_pixels(size_t count, const std::function<void(size_t, size_t)>& f);

// The buffer cut into 256 × 256 tiles at document positions, pruned.
TileMap dense_buffer_to_tiles(const DenseBuffer& buffer);

}  // namespace orvane
