#pragma once
// One property of the session's active layer changed as one undo step under the
// caller's label (a SetLayerProps step): what the Layers panel's eye, rename, colour
// label, blend box, opacity, fill and lock buttons record.
#include <cstdint>
#include <string>
#include <vector>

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

// What an edit of every target layer did: the layers changed, and the errors of those
// that refused (they keep their value, the others still change).
struct TargetEdits {
    size_t changed = 0;
    std::vector<CoreError> refused;
};

// Runs `edit` on each of the session's target layers as the active one; the steps of
// more than one layer merge into one named `label`.
template <class Edit>
TargetEdits edit_every_target(EditSession& session, const std::string& label, Edit&& edit) {
    TargetEdits done;
    for (LayerId layer : session.target_layer_ids()) {
        Status edited = edit_layer_as_active(session, layer, edit);
        if (edited.ok()) ++done.changed;
        else done.refused.push_back(edited.error());
    }
    if (done.changed >= 2) session.merge_last_steps(done.changed, label);
    return done;
}

// The lock row's flags by index: 0 transparent pixels, 1 image pixels, 2 position, 3 all.
inline constexpr uint8_t kLayerLockFlags = 4;
LayerFlag layer_lock_flag(uint8_t index);

// Every target layer's `flag` becomes the opposite of `shown` (what the toggle showed),
// as one "Layer Properties" step.
TargetEdits set_lock_on_targets(EditSession& session, LayerFlag flag, bool shown);

}  // namespace orvane
