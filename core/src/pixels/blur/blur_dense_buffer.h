#pragma once
// Dense RGBA buffers read from tile maps for the blur and convolution passes: the pixels
// of a rectangle row by row, four floats each, colour premultiplied by alpha.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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
// gives an empty buffer. Fails with "the area is too large to process" past the limit.
Result<std::vector<float>> read_tiles_to_buffer(const TileMap& map, const Rect& r);

// Fills every transparent pixel of the buffer (rectangle `buffer_rect`) outside `clamp`
// with the nearest pixel inside it, and lists the float index of each pixel it filled,
// row by row. Without a clamp rectangle nothing happens and the list is empty.
std::vector<size_t> fill_outside_clamp_rect(std::span<float> buffer, const Rect& buffer_rect,
                                            const std::optional<Rect>& clamp);

}  // namespace orvane
