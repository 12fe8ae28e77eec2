#pragma once
// What Fade blends against: the pixels a layer had before the last filter, paint, fill or
// clear, kept in the editing session.
#include <cstddef>
#include <string>

#include "base/layer_id.h"
#include "model/edit_session.h"
#include "pixels/tile_map.h"

namespace orvane {

struct FadeSource {
    std::string label;
    LayerId layer;
    TileMap before;        // shares its tiles with the layer as it was
    size_t history_depth = 0;  // undo steps recorded when the source was kept
};

// Replaces the session's fade source by this one, at the current undo depth.
void remember_fade_source(EditSession& session, LayerId layer, TileMap before, std::string label);

// The session's fade source, or null.
const FadeSource* fade_source(const EditSession& session);

}  // namespace orvane
