#pragma once
// The per-pixel walk of the colour operations that need each pixel's canvas position:
// the layer's opaque-enough canvas pixels inside the selection get a new colour, mixed
// with the old by the selection weight; alpha never changes.
#include <cstdint>
#include <functional>

#include "pixels/pixel.h"
#include "pixels/rgb.h"
#include "pixels/tile_map.h"

namespace orvane {

// The new colour of the layer pixel `old` at canvas position (x, y), a pixel of alpha
// above 0. Called from the pool: it must read shared data only.
using CanvasPixelFn = std::function<Rgb(int32_t x, int32_t y, const Rgba& old)>;

// A copy of `tiles` in which every pixel inside (0, 0, width, height) with alpha above 0
// and selection weight w above 0 (w = 1 without a selection; absent selection tiles
// weigh 0) holds old + w · (fn − old) in its colour. Tiles without such a pixel stay
// shared; tiles are independent, so they run on the pool.
TileMap recolour_canvas_pixels(const TileMap& tiles, const MaskTiles* selection, int32_t width, int32_t height,
                               const CanvasPixelFn& fn);

}  // namespace orvane
