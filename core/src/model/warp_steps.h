#pragma once
// The undo steps that commit a warp of several layers.
#include <utility>
#include <vector>

#include "model/document.h"
#include "model/undo_command.h"

namespace orvane {

// One "Warp" step per warped layer (`warped`: each id with its warped pixels), in order: a
// smart-object layer gets a pixel step that sets the pixels and drops the smart object, any
// other id a tile replacement.
std::vector<UndoCommandPtr> warp_steps_for_warped(const Document& doc, std::vector<std::pair<LayerId, TileMap>> warped);

}  // namespace orvane
