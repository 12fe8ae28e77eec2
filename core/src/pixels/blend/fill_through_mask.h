#pragma once
// One solid colour painted into a tile map through a coverage mask, in a blend mode or
// behind or clearing the pixels: the one fill that Edit > Fill, Edit > Stroke and the
// path fills and strokes share.
#include <cstdint>

#include "pixels/pixel.h"
#include "pixels/rgb.h"
#include "pixels/tile_map.h"

namespace orvane {

// 0 … 27 the BlendMode codes, then Behind (paint under the existing pixels) and Clear
// (remove coverage); any value above Clear acts as Clear.
using FillMode = uint8_t;
inline constexpr FillMode kFillBehind = 28;
inline constexpr FillMode kFillClear = 29;

// One straight-alpha pixel under a fill: `source` (its alpha the fill's weight) blended
// in `mode`, painted behind the pixel, or clearing its alpha by the weight.
Rgba fill_pixel(Rgba under, const Rgba& source, FillMode mode);

// The tile map with `color` painted through the coverage at `opacity` in `mode`; with
// `preserve_transparency` the weight is multiplied by the pixel's alpha. Only the tiles
// the coverage holds are visited; the input is not changed.
TileMap fill_raster_through_mask(const TileMap& tiles, const MaskTiles& coverage, const Rgb& color, float opacity,
                                 FillMode mode, bool preserve_transparency);

}  // namespace orvane
