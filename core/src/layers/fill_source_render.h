#pragma once
// The pixels of a fill layer made from its FillSource: a solid colour, a gradient over
// the canvas (five styles, four interpolation methods, optional dither) or a library
// pattern tiled from the canvas origin. Rendered tile by tile into tiles.
#include <cstdint>

#include "base/result.h"
#include "model/fill_source.h"
#include "pixels/tile_map.h"

namespace orvane {

// The canvas (0, 0, width, height) filled from the source; fully transparent pixels are
// left absent (an empty map for an empty canvas). Kinds other than "gradient" and
// "pattern" render as "solid". "no pattern" when the pattern library is unusable. The
// same pixels at every pool size.
Result<TileMap> render_fill_source(const FillSource& fill, uint32_t width, uint32_t height);

}  // namespace orvane
