#pragma once
// Edit > Clear: the active layer's pixels inside the selection become transparent (the
// background colour on the Background layer), as one fadeable step. Cut and Layer Via
// Cut clear the cut pixels through it too.
#include "base/result.h"
#include "model/edit_session.h"
#include "pixels/pixel.h"
#include "pixels/tile_map.h"

namespace orvane {

// The tiles with every pixel the mask reaches moved towards `colour` by its weight, in all
// four channels (w ≥ 1: the colour; 0 < w < 1: pixel + w · (colour − pixel)); with no
// mask every tile is reached at weight 1. Tiles left transparent everywhere are dropped.
TileMap clear_pixel_pass(const TileMap& tiles, const MaskTiles* mask, const Rgba& colour);

// Clears the active layer inside the document's selection (everywhere without one) as
// the step "Clear", and hands the previous pixels to Fade. Fails with "no active layer"
// or the group error, recording nothing.
Status clear_selected_pixels(EditSession& session);

}  // namespace orvane
