#pragma once
// Exact flips and quarter turns of a canvas: pixels are moved, never filtered. Besides
// the pixel maps, the positions that travel with them (placement corners, path anchors,
// rectangles) are mapped the same way, so nothing drawn from them lands in the old place.
#include <cstdint>
#include <optional>

#include "base/rect.h"
#include "model/vec_path.h"
#include "pixels/tile_map.h"
#include "pixels/tile_region_ops.h"

namespace orvane {

// 0 flip horizontal, 1 flip vertical, 2 rotate 180°, 3 rotate 90° clockwise, 4 rotate
// 90° counter-clockwise (the values of FlipRotateMode); callers pass only these.
inline bool is_quarter_turn(uint8_t kind) { return kind == 3 || kind == 4; }

// The map within a width × height canvas flipped or turned: destination pixel (x, y)
// takes source pixel (W−1−x, y), (x, H−1−y), (W−1−x, H−1−y), (y, H−1−x) or (W−1−y, x).
// A quarter turn lands on an H × W canvas. Only source pixels with alpha above 0 are
// copied; a destination tile that receives none is not created. Pixels outside the
// canvas move by the same formulas. Destination tiles are built on the pool.
TileMap flip_rotate_raster(const TileMap& tiles, uint32_t canvas_width, uint32_t canvas_height, uint8_t kind);
// The same for one-channel masks (selections, alpha channels, vector-mask coverage):
// every value other than 0 is copied.
MaskTiles flip_rotate_mask(const MaskTiles& mask, uint32_t canvas_width, uint32_t canvas_height, uint8_t kind);

// A position in document pixels (a pixel covers [x, x + 1)) carried through the same
// flip or turn: (W − x, y), (x, H − y), (W − x, H − y), (H − y, x) or (y, W − x).
Point2f flip_rotate_point(Point2f p, uint32_t canvas_width, uint32_t canvas_height, uint8_t kind);
// A rectangle carried through it; the result is the mapped rectangle (a quarter turn
// swaps its width and height). Coordinates beyond the 32-bit range saturate.
Rect flip_rotate_rect(const Rect& r, uint32_t canvas_width, uint32_t canvas_height, uint8_t kind);
// Every anchor and handle of the path carried through it.
VecPath flip_rotate_path(const VecPath& path, uint32_t canvas_width, uint32_t canvas_height, uint8_t kind);

}  // namespace orvane
