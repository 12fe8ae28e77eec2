#pragma once
// The undo steps that commit a warp of several layers.
#include <utility>
#include <vector>

#include "pixels/mesh_warp.h"
#include "model/document.h"
#include "model/undo_command.h"

namespace orvane {

// One "Warp" step per listed layer, in order: a smart-object layer gets a pixel step that
// sets the warped pixels and drops the smart object, any other id a tile replacement.
std::vector<UndoCommandPtr> warp_steps_for_layers(const Document& doc,
                                                  const std::vector<std::pair<LayerId, TileMap>>& before,
                                                  const Rect& box, const WarpMesh& mesh);
// The same steps for layers already warped (`warped`: each id with its warped pixels).
std::vector<UndoCommandPtr> warp_steps_for_warped(const Document& doc, std::vector<std::pair<LayerId, TileMap>> warped);

}  // namespace orvane
