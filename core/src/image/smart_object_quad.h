#pragma once
// Where a smart object is placed after a transform: its quad carried through the
// numeric transform of layers or through a projective map, so that the re-rendered
// contents land where a pixel layer under the same transform would. Also the two warp
// services the layer edits below this level call (Layer::warp_by_quad, the renderer).
#include "base/rect.h"
#include "image/layer_transform.h"
#include "model/layer.h"
#include "model/smart_object.h"

namespace orvane {

// A copy of `smart` with its quad transformed about (cx, cy): a pure move (scales within
// 1e-4 of 1, angle within 1e-4 of 0) moves the corners by the rounded offsets, like the
// pixel layers; anything else maps each corner forward as TileMap::rotated does (scales
// at least 0.001, offsets not rounded).
SmartObject transform_smart_object_quad(const SmartObject& smart, float cx, float cy, const LayerTransform& t);


// Fills the empty warp services: tiles warped by a quad and the smart-object quad carried
// along. A warp past the dense-buffer limit leaves the tiles as they were.
void install_warp_layer_services(LayerServices& services);

}  // namespace orvane
