/*
 * Flips one boolean property of the active layer and records it as an undo step. Both public
 * toggles go through one helper and differ only in the member pointer and label they pass.
 */
#include "image/layer_toggles.h"

#include <memory>
#include <string>

#include "model/undo_steps_layers.h"

namespace orvane {
namespace {

Status toggle_active_layer_flag(EditSession& session, bool LayerProps::*flag, const char* label) {
    const Layer* layer = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
    if (!layer) return CoreError::message("no active layer");
    // The step takes a whole set of properties, so all are copied and one is flipped.
    LayerProps props = layer->props;
    props.*flag = !(props.*flag);
    return session.execute(std::make_unique<SetLayerProps>(layer->id, std::move(props), label));
}

}  // namespace

Status toggle_active_layer_visibility(EditSession& session) {
    return toggle_active_layer_flag(session, &LayerProps::visible, "Hide Layer");
}

Status toggle_active_layer_lock(EditSession& session) {
    return toggle_active_layer_flag(session, &LayerProps::locked, "Lock Layer");
}

}  // namespace orvane
