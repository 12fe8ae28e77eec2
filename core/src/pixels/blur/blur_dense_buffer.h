#pragma once
// Dense RGBA buffers read from tile maps for the blur and convolution passes: the pixels
// of a rectangle row by row, four floats each, colour premultiplied by alpha.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/recycled_memory.h"
#include "base/rect.h"
#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

// The largest dense buffer the passes allocate, in floats (16 GiB: a 30000 × 30000 canvas
// with a generous margin). Larger areas are refused instead of exhausting memory.
inline constexpr size_t kMaxDenseBufferFloats = size_t(1) << 32;

// Floats of a dense buffer of `r` with `channels` floats per pixel: 0 for an empty
// rectangle, none when it exceeds kMaxDenseBufferFloats.
std::optional<size_t> dense_buffer_floats(const Rect& r, size_t channels);

// `r` grown by `margin` on every side; none when the result leaves the 32-bit range.
std::optional<Rect> grow_rect_checked(const Rect& r, int64_t margin);

// The pixels of `r` premultiplied, zeros where the map has no tile; an empty rectangle
// gives an empty buffer. Fails with "the area is too large to process" past the limit,
// and with CoreError::stopped() once a preview's stop flag is raised while tiles remain.
Result<std::vector<float>> read_tiles_to_buffer(const TileMap& map, const Rect& r);
// The same pixels in memory that is not zeroed first: every tile square of `r` is written
// on the pool, zeros where the map has no tile, so a whole-layer read pays no serial fill.
Result<UnsetFloats> read_tiles_to_unset_buffer(const TileMap& map, const Rect& r);

// Row `y` of read_tiles_to_buffer(map, r): r.width pixels written to `out`.
void read_tile_row_premultiplied(const TileMap& map, const Rect& r, int64_t y, float* out);

// Row `py` of a buffer over `buffer_rect`, its pixels at `row`, with the transparent pixels
// outside `clamp` filled as fill_outside_clamp_rect fills them. `source_row` holds the
// buffer's row at py clamped into `clamp` (`row` itself when py lies inside it; null
// when that row lies outside the buffer). Appends the float index, within the row, of
// each pixel it filled.
void fill_row_outside_clamp(float* row, const float* source_row, const Rect& buffer_rect, int64_t py,
                            const Rect& clamp, std::vector<size_t>& filled);

// Fills every transparent pixel of the buffer (rectangle `buffer_rect`) outside `clamp`
// with the nearest pixel inside it, and lists the float index of each pixel it filled,
// row by row. Without a clamp rectangle nothing happens and the list is empty.
std::vector<size_t> fill_outside_clamp_rect(std::span<float> buffer, const Rect& buffer_rect,
                                            const std::optional<Rect>& clamp);

}  // namespace orvane
