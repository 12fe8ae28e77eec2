#pragma once
// The colour-region selection of the Magic Wand, Paint Bucket, Magic Eraser and Quick
// Selection: the pixels within a tolerance of the seed colour (Chebyshev distance over
// the four channels), connected to the seed (4-connected) or anywhere in the bounds,
// optionally with a one-pixel anti-aliased ring. Pure computations; none fails.
#include <cstdint>
#include <functional>

#include "base/rect.h"
#include "pixels/dense_buffer.h"
#include "pixels/pixel.h"
#include "pixels/tile_map.h"

namespace orvane {

// A straight RGBA pixel at a document position.
using PixelSampler = std::function<Rgba(int32_t, int32_t)>;

MaskTiles color_region_mask(const PixelSampler& sample, const Rect& bounds, int32_t x, int32_t y, float tolerance,
                            bool contiguous);
MaskTiles color_region_mask_antialiased(const PixelSampler& sample, const Rect& bounds, int32_t x, int32_t y,
                                        float tolerance, bool contiguous);
// A layer's pixels (absent tiles read transparent zero).
MaskTiles color_region_mask_layer(const TileMap& tiles, const Rect& bounds, int32_t x, int32_t y, float tolerance,
                                  bool contiguous);
// A flattened image; the bounds lie inside its rectangle.
MaskTiles color_region_mask_merged(const DenseBuffer& image, const Rect& bounds, int32_t x, int32_t y, float tolerance,
                                   bool contiguous);
// With the seed colour the caller has already read.
MaskTiles color_region_mask_view(const PixelSampler& sample, const Rect& bounds, int32_t x, int32_t y,
                                 const Rgba& seed, float tolerance, bool contiguous);
MaskTiles color_region_mask_antialiased_view(const PixelSampler& sample, const Rect& bounds, int32_t x, int32_t y,
                                             const Rgba& seed, float tolerance, bool contiguous);

}  // namespace orvane
