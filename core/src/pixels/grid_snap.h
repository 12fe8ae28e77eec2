#pragma once
// Colours carried onto the 8-bit grid (k / 255): NaN as 0, clamped to 0 … 1, then
// round_half_away(v × 255) / 255, as snap_to_8bit_grid gives each. A quick picture at a
// display level (averaged pixels, off the grid) snapped so takes the tone adjustments'
// 8-bit tables instead of their powers per value; it stands in for an 8-bit picture, whose
// texels are bytes anyway. A vector kernel compiled for several instruction sets, the same
// floats on every one.
#include <cstddef>

#include "pixels/dense_buffer.h"
#include "pixels/tile_map.h"

namespace orvane {

// The colours of `pixels` RGBA pixels snapped in place; alpha, which no tone adjustment
// reads off the grid, is left as it is.
void snap_colours_to_8bit_grid(float* rgba, size_t pixels);

// Every tile's colours snapped, on the pool, into tiles of the copy's own.
TileMap tiles_snapped_to_8bit_grid(const TileMap& tiles);

// The buffer's colours snapped in place, its rows on the pool.
void snap_buffer_to_8bit_grid(DenseBuffer& buffer);

}  // namespace orvane
