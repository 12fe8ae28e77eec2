/*
 * Each setter copies the active layer's whole LayerProps, changes one field of the copy and hands
 * it to the session as a SetLayerProps step, so the layer itself is never written here. The
 * setters differ only in the lambda they give commit_props. For several layers,
 * set_lock_on_targets has each target made active in turn, so the same single-layer path serves
 * them too.
 */
#include "app/layer_property_edits.h"

#include <memory>
#include <utility>

#include "model/undo_steps_layers.h"

namespace orvane {

namespace {

// Copies the active layer's record, lets `change` edit it and commits it as one step.
template <class Change>
Status commit_props(EditSession& session, const std::string& label, Change&& change) {
    // Document::find_layer searches the quick-mask layer, the side layers, then the tree.
    const Layer* layer = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
    if (!layer) return CoreError::message("no active layer");
    LayerProps props = layer->props;
    change(props);
    return session.execute(std::make_unique<SetLayerProps>(layer->id, std::move(props), label));
}

}  // namespace

Status set_layer_opacity_undoable(EditSession& session, const std::string& label, float opacity) {
    return commit_props(session, label, [&](LayerProps& p) { p.opacity = opacity; });
}

Status set_layer_blend_mode_undoable(EditSession& session, const std::string& label, BlendMode mode) {
    return commit_props(session, label, [&](LayerProps& p) { p.blend_mode = mode; });
}

Status set_layer_fill_undoable(EditSession& session, const std::string& label, float fill) {
    return commit_props(session, label, [&](LayerProps& p) { p.fill = fill; });
}

Status set_layer_name_undoable(EditSession& session, const std::string& label, std::string name) {
    return commit_props(session, label, [&](LayerProps& p) { p.name = std::move(name); });
}

Status rename_layer_undoable(EditSession& session, const std::string& label, uint64_t number) {
    return commit_props(session, label, [&](LayerProps& p) { p.name = "Shape " + std::to_string(number); });
}

Status set_layer_visibility_undoable(EditSession& session, const std::string& label, bool visible) {
    return commit_props(session, label, [&](LayerProps& p) { p.visible = visible; });
}

Status set_layer_color_undoable(EditSession& session, const std::string& label, uint8_t color) {
    return commit_props(session, label, [&](LayerProps& p) { p.color = color; });
}

Status toggle_layer_flag_undoable(EditSession& session, const std::string& label, LayerFlag flag, bool current) {
    // The layer's own value is not read: with `current` true the flag becomes false even where it
    // was false already, which brings layers with mixed values to one state.
    return commit_props(session, label, [&](LayerProps& p) { p.*flag = !current; });
}

LayerFlag layer_lock_flag(uint8_t index) {
    constexpr LayerFlag kFlags[kLayerLockFlags] = {&LayerProps::lock_transparency, &LayerProps::lock_pixels,
                                                   &LayerProps::lock_position, &LayerProps::locked};
    // An index past the end falls to the last entry: 7 picks index 3, `locked`.
    return kFlags[index < kLayerLockFlags ? index : kLayerLockFlags - 1];
}

TargetEdits set_lock_on_targets(EditSession& session, LayerFlag flag, bool shown) {
    return edit_every_target(session, "Layer Properties", [&](EditSession& e) {
        // The label is given here as well because steps merge only from two changed layers up; a
        // single changed layer keeps this one.
        return toggle_layer_flag_undoable(e, "Layer Properties", flag, shown);
    });
}

}  // namespace orvane
