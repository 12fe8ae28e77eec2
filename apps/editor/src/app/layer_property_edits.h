#pragma once
// One property of the session's active layer changed as one undo step under the
// caller's label (a SetLayerProps step): what the Layers panel's eye, rename, colour
// label, blend box, opacity, fill and lock buttons record.
#include <cstdint>
#include <string>

#include "base/result.h"
#include "pixels/blend/blend_mode.h"
#include "model/edit_session.h"

namespace orvane {

// A boolean property of LayerProps that toggle_layer_flag_undoable can flip.
using LayerFlag = bool LayerProps::*;

// Each fails with "no active layer" when the session has none or its id names no layer
// (the quick-mask layer, the side layers and the tree, masks included, are searched).
Status set_layer_opacity_undoable(EditSession& session, const std::string& label, float opacity);
Status set_layer_blend_mode_undoable(EditSession& session, const std::string& label, BlendMode mode);
Status set_layer_fill_undoable(EditSession& session, const std::string& label, float fill);
Status set_layer_name_undoable(EditSession& session, const std::string& label, std::string name);
// The name becomes "Shape " and the number.
Status rename_layer_undoable(EditSession& session, const std::string& label, uint64_t number);
Status set_layer_visibility_undoable(EditSession& session, const std::string& label, bool visible);
Status set_layer_color_undoable(EditSession& session, const std::string& label, uint8_t color);
// The flag is set to the negation of `current`.
Status toggle_layer_flag_undoable(EditSession& session, const std::string& label, LayerFlag flag, bool current);

// Runs `edit` with `id` as the session's active layer, and puts the active layer back
// whatever the result.
template <class Edit>
Status edit_layer_as_active(EditSession& session, LayerId id, Edit&& edit) {
    const std::optional<LayerId> saved = session.active_layer;
    session.active_layer = id;
    Status done = edit(session);
    session.active_layer = saved;
    return done;
}

}  // namespace orvane
