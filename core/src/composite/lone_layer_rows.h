#pragma once
// A document whose visible pixels are one layer's own: a single drawn raster layer at Normal
// and full opacity, with no mask, blend-if, style or clipped layer. The stack only places
// such a layer's pixels onto a clear canvas, so readers of whole rows (the export, the
// display) take them from its tiles without compositing a copy first.
#include <cstdint>

#include "model/document.h"
#include "pixels/pixel.h"
#include "pixels/tile_map.h"

namespace orvane {

// That layer's tiles, or null when the document's pixels need the stack.
const TileMap* lone_placed_layer_tiles(const Document& doc);

// Pixels [x, x + count) of canvas row y (x ≥ 0) exactly as composite_visible_layers gives
// them for such a layer (transparent where a tile is absent).
void lone_layer_row(const TileMap& tiles, int32_t x, int32_t y, int32_t count, Rgba* out);

}  // namespace orvane
