#pragma once
// What the filters of the first engine share: the content-rectangle cycle (the layer's
// tile bounds inside the document, grown by a margin, read premultiplied with its edges
// clamped to the document, the work rectangle written back through the selection) and
// the lattice hash that anchors their noise to document coordinates.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "ops/op_kernel.h"
#include "pixels/tile_map.h"
#include "pixels/unit_hash.h"

namespace orvane {

// The padded read of one filter run: `work` (R) is what goes back into the layer,
// `padded` (P) is R grown by the margin and what `pixels` covers (premultiplied RGBA).
struct ContentRead {
    Rect work;
    Rect padded;
    std::vector<float> pixels;
};

// R = the layer's tile bounds ∩ the context rectangle (the context rectangle when that is
// empty), P = R grown by `margin`, read with the pixels beyond the document replaced by
// the nearest document pixel. Fails only with "the area is too large to process".
Result<ContentRead> read_content_rect(const TileMap& tiles, const OpContext& context, int32_t margin);

// Fails with "the area is too large to process" when a buffer of `channels` floats per
// pixel over `r` would pass the dense-buffer limit.
Status check_buffer_room(const Rect& r, size_t channels);

// A zero-filled buffer of `channels` floats per pixel over `r`, or "the area is too large
// to process" past the dense-buffer limit.
Result<std::vector<float>> checked_zero_buffer(const Rect& r, size_t channels);

// The layer with R of `output` (a buffer over P) put in, merged through the selection.
TileMap write_content_back(const TileMap& tiles, const ContentRead& read, std::span<const float> output,
                           const MaskTiles* selection);

// The pixel function of a positioned walk: the straight pixel at document (x, y), changed
// in place, and its selection weight (1 without a selection).
using PositionedPixelFn = std::function<void(int32_t x, int32_t y, float* rgba, float weight)>;

// A copy of the layer in which every pixel of every tile (with a selection: of the tiles
// the selection has too) went through `fn`; tiles run on the pool, each its own writer.
// CoreError::stopped() once the stop flag is raised while tiles remain.
Result<TileMap> map_pixels_with_positions(const TileMap& tiles, const MaskTiles* selection, const PositionedPixelFn& fn);

}  // namespace orvane
