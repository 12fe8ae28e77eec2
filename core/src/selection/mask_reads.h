#pragma once
// Reads of a selection mask and its exchange with dense float buffers: the value at a
// pixel, the bounds of the selected pixels, the rectangle an operation has to touch,
// and mask ⇄ row-major buffer. An absent tile reads as 0 everywhere.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/recycled_memory.h"
#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

// The value at (x, y); 0 where the tile is absent.
float mask_value_at(const MaskTiles& mask, int32_t x, int32_t y);
// Whether the local point (x, y) of the region of size (w, h) at (ox, oy) lies inside the
// region and holds a value of at least 1.
bool mask_full_at(const MaskTiles& mask, int32_t ox, int32_t oy, int32_t w, int32_t h, int32_t x, int32_t y);
// The stored tile at a tile key, or null.
MaskTileRef find_mask_tile(const MaskTiles& mask, int32_t tx, int32_t ty);
// The smallest rectangle holding every pixel of `r` whose value is above 0; none when
// there is none (0, negative and NaN values do not count).
std::optional<Rect> mask_nonzero_bounds(const MaskTiles& mask, const Rect& r);
// The part of `r` an operation weighted by the mask has to touch: the box of the values
// above 0 inside `r`, or `r` itself without a mask, without tiles there or without any
// value above 0 in it.
Rect mask_work_rect(const MaskTiles* mask, const Rect& r);

// The values of `r` row by row (w × h floats), zero where the mask has no tile, in
// recycled memory written once on the pool. Callers check the area against the
// dense-buffer limit first.
UnsetFloats mask_read_rect(const MaskTiles& mask, const Rect& r);
// mask_read_rect into `out` (w × h floats, every one written), rows on the pool.
void mask_read_rect_into(const MaskTiles& mask, const Rect& r, std::span<float> out);
// The `width` values of row y from x on into out, zero where the mask has no tile.
void mask_read_row(const MaskTiles& mask, int32_t x, int32_t y, int32_t width, float* out);
// The same values (the colour-region selection's starting values).
std::vector<float> mask_values_in_rect(const MaskTiles& mask, const Rect& r);

// A new mask holding the buffer's values (w × h floats, row by row) at the pixels of
// `r`, unclamped; a tile is stored only when one of its values is above 0.
MaskTiles mask_from_buffer(const Rect& r, std::span<const float> buffer);
// The same for the window `r` of a larger buffer whose rows are `stride` floats long,
// the window's first value at float `offset`.
MaskTiles mask_from_buffer_window(const Rect& r, std::span<const float> buffer, size_t offset, size_t stride);

// The mask with the pixels of `r` holding the buffer's values (w × h floats, row by row)
// and every other pixel as it was; a touched tile is kept only when one of its values is
// above 0.
MaskTiles mask_with_rect_from_buffer(const MaskTiles& mask, const Rect& r, std::span<const float> buffer);

// Stores `tile` at the key (dropping the one it replaces), or removes the key's tile when
// `tile` is null.
void mask_set_tile(MaskTiles& mask, int32_t tx, int32_t ty, MaskTileRef tile);

}  // namespace orvane
