#pragma once
// The frames the extended filters share: which rectangle a filter reads, how it is read
// and how the filter's buffer goes back into the layer through the selection.
#include <cstddef>
#include <functional>
#include <span>

#include "base/rect.h"
#include "base/result.h"
#include "ops/op_kernel.h"
#include "pixels/tile_map.h"

namespace orvane {

// Fails with "the area is too large to process" when `floats_per_pixel` floats for every
// pixel of `r` pass the dense-buffer limit; callers check their working buffers with it
// before allocating them.
Status check_working_area(const Rect& r, size_t floats_per_pixel);

// A padded-frame filter: reads the premultiplied buffer of `padded` (width × height pixels)
// and writes the same-sized output buffer, which starts as a copy of the input.
using PaddedFilter = std::function<Status(std::span<const float> input, std::span<float> output, const Rect& padded)>;

// The padded frame: the layer's tile bounds inside the context rectangle (the context
// rectangle when that is empty) grown by `margin`, read with pixels beyond the context
// rectangle replaced by its nearest edge pixels; the filter's output over the inner
// rectangle goes back into the layer through the selection. `extra_floats_per_pixel`
// counts the filter's own working buffers for the size check. Stopped
// (CoreError::stopped()) when the stop flag was raised while the filter ran; a filter
// whose pass stopped returns that at once, before a later pass reads the skipped rows.
ApplyOpResult run_padded_frame(const TileMap& tiles, const MaskTiles* selection, const OpContext& context,
                               int32_t margin, size_t extra_floats_per_pixel, const PaddedFilter& filter);

// A render-frame painter: paints into the premultiplied buffer of `rect` in place.
using RenderPainter = std::function<void(std::span<float> buffer, const Rect& rect)>;

// The render frame: the context rectangle read as it is, painted over, and put back
// through the selection; pixels outside the rectangle keep their values. Stopped as the
// padded frame is.
ApplyOpResult run_render_frame(const TileMap& tiles, const MaskTiles* selection, const OpContext& context,
                               const RenderPainter& painter);

// Paints colour (r, g, b) with coverage a (at most 1) over one premultiplied pixel; zero
// coverage or a colour that is not finite leaves it.
void paint_coverage(float* pixel, float r, float g, float b, float a);

// The selection-bounds rectangle: the bounds of the selected pixels inside the context
// rectangle, else the context rectangle.
Rect selection_bounds_rect(const MaskTiles* selection, const OpContext& context);

}  // namespace orvane
