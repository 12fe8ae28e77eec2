#pragma once
// Mosaic Tiles: a grid of wobbly grout lines over the work rectangle, the grout sunk and
// shaded by the tile relief.
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"

namespace orvane {

// The whole-pixel offset of a grout line at position p along it (nodes every s pixels).
float grout_wobble(int32_t p, int32_t s, uint32_t seed, float amplitude);

// The grout mask of W (w × h bytes, 1 on grout) for tile size t and grout g.
std::vector<uint8_t> mosaic_grout_mask(int32_t width, int32_t height, int32_t tile_size, int32_t grout);

// The tile pitch of tile size t and grout g.
int32_t mosaic_tile_pitch(int32_t tile_size, int32_t grout);

GalleryPixels apply_mosaic_tiles(const GalleryBuffer& buffer, const Rect& work, int32_t tile_size,
                                 int32_t grout, float lighten);

}  // namespace orvane
