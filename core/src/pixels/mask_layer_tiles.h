#pragma once
// Conversions between a selection and the opaque grey pixels of a mask layer.
#include <optional>

#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

// Every pixel of `r` becomes the opaque grey (v, v, v, 1) with
// v = outside + s · (inside − outside), s the selection value (0 where it has no tile).
TileMap mask_layer_tiles_from_selection(const MaskTiles& selection, float inside, float outside, const Rect& r);

// The selection a grey mask map stands for inside `r`: min(luminance × alpha, 1) where
// that is above 0; none when the map has no tiles or no pixel gives a value.
std::optional<MaskTiles> selection_from_mask_layer_tiles(const TileMap& grey, const Rect& r);

}  // namespace orvane
