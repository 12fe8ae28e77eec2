/*
 * Turns the dialog's state into a style and properties, then either shows them on the layer or
 * commits them. Begin keeps a backup in the session's tool state; preview and apply both restore
 * the layer from it first and then compose from that same backup, so successive previews never add
 * up. Previews write straight into the document without an undo step, and only apply runs steps
 * through the session. Restoring needs a backup, so preview and apply fail unless begin has run.
 */
#include "commands/layer_style_dialog.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "commands/dialog_preview.h"
#include "commands/layer_style_commands.h"
#include "commands/style_previews.h"
#include "model/undo_steps_layers.h"
#include "ops/layer_style/changed_style_effects.h"
#include "ops/layer_style/style_effect_list.h"
#include "ops/op_registry.h"

namespace orvane {
namespace {

// A reference to the session's own slot, so assigning or resetting through it changes the session;
// an empty slot means no dialog is open.
std::optional<StyleDialogBackup>& dialog_backup(EditSession& s) { return s.tool_state<StyleDialogBackup>(); }

bool listed(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool style_holds_instance(const LayerStyle& style, std::string_view id) {
    for (const StyleEffectEntry& e : list_style_effects(style))
        if (e.instance_id == id) return true;
    return false;
}

// The `off` entries that belong to one effect, in order.
std::vector<std::string> off_entries_of(const LayerStyle& style, std::string_view effect_id) {
    std::vector<std::string> out;
    for (const std::string& entry : style.off)
        if (split_effect_instance_id(entry).effect_id == effect_id) out.push_back(entry);
    // Sorted so that the order of switching does not count: {stroke#2, stroke} and {stroke,
    // stroke#2} compare equal.
    std::sort(out.begin(), out.end());
    return out;
}

// The commit's label from what the dialog changed.
std::string commit_label(const StyleDialogBackup& backup, const LayerStyleDialogState& state,
                         const ComposedLayerStyle& composed) {
    if (state.applied_style) return "Apply Style";
    const LayerStyle before = backup.style.value_or(LayerStyle{});
    const LayerStyle after = composed.style.value_or(LayerStyle{});
    const std::vector<std::string_view> changed =
        list_changed_style_effects(kStyleDialogEffectIds, [&](std::string_view id) {
            // The `off` entries are compared too, so an effect that was merely switched on or off
            // counts as changed.
            return style_effect_differs(before, after, id) || off_entries_of(before, id) != off_entries_of(after, id);
        });
    const bool props_equal = backup.props == composed.props;
    if (changed.empty()) return props_equal ? "Layer Style" : "Blending Options";
    // One changed effect lends its title only while the properties are untouched; the same effect
    // together with changed blending falls through to "Layer Style".
    if (changed.size() == 1 && props_equal) {
        const std::optional<OpSpec> entry = find_filter_op_spec(changed.front());
        return entry ? strip_trailing_ellipsis(*entry) : "Layer Style";
    }
    return "Layer Style";
}

}  // namespace

Result<ComposedLayerStyle> compose_layer_style_preview(const EditSession& session, const StyleDialogBackup& backup,
                                                       const LayerStyleDialogState& state) {
    // A chosen preset replaces the saved style as the starting point; either way this is a copy,
    // and the backup stays intact for the next preview.
    LayerStyle style = state.applied_style ? *state.applied_style : backup.style.value_or(LayerStyle{});
    for (const LayerStyleDialogState::InstanceOrder& order : state.instance_order)
        reorder_effect_instances(style, order.effect_id, order.numbers);
    for (const LayerStyleDialogState::Entry& entry : state.entries) {
        if (entry.enabled) {
            const std::optional<OpSpec> spec = find_filter_op_spec(split_effect_instance_id(entry.instance_id).effect_id);
            // Both tests are needed, as the registry may know ids that are not layer styles. The
            // error leaves the layer alone, since only the local copy was edited.
            if (!spec || !entry.instance_id.starts_with("layer.style."))
                return CoreError::message(entry.instance_id + " is not an effect");
            set_effect_instance_params(style, entry.instance_id, resolve_op_params(spec->params, entry.params),
                                       session.foreground, session.background);
            // An instance left in `off` would stay switched off although the dialog enabled it.
            std::erase(style.off, entry.instance_id);
        } else if (style_holds_instance(style, entry.instance_id) && !listed(style.off, entry.instance_id)) {
            // A disabled entry's parameters are not written; the instance keeps its stored ones
            // and is listed in `off` once. An instance the style lacks is skipped.
            style.off.push_back(entry.instance_id);
        }
    }
    // A removed effect goes whether the style hid it or the dialog switched it off, so
    // that what the list no longer holds is neither previewed nor committed.
    for (const std::string& removed : state.removed)
        if (style_holds_instance(style, removed)) delete_effect_instance(style, removed);
    promote_first_copies(style);
    // Follows the entries, so the light reaches the instances as the dialog leaves them.
    if (state.global_light) set_style_global_light(style, state.global_light->angle, state.global_light->altitude);
    ComposedLayerStyle out{std::nullopt, backup.props};
    if (!state.blending.empty()) {
        Result<LayerProps> props = props_with_blending_map(session, backup.props, state.blending);
        ORVANE_TRY(props);
        out.props = std::move(props).value();
    }
    if (!style_is_empty(style)) out.style = std::move(style);
    return out;
}

Status begin_layer_style_dialog(EditSession& session) {
    // Must precede the copy below, or another dialog's preview could be kept as the layer's real
    // state.
    end_dialog_preview(session);
    Result<LayerId> target = style_target_layer(session);
    if (!target) return std::move(target).error();
    const Layer* layer = session.document.find_layer(*target);
    dialog_backup(session) = StyleDialogBackup{*target, layer->props, layer->style};
    return {};
}

Status restore_style_preview(EditSession& session) {
    const std::optional<StyleDialogBackup>& backup = dialog_backup(session);
    if (!backup) return CoreError::message("no layer style preview");
    Layer* layer = session.document.find_layer_mut(backup->layer);
    if (!layer) return CoreError::layer_not_found(backup->layer);
    // Copied rather than moved, because the same backup is restored again before each preview.
    layer->props = backup->props;
    layer->style = backup->style;
    return {};
}

void discard_style_preview(EditSession& session) {
    if (restore_style_preview(session).ok()) dialog_backup(session).reset();
}

Status preview_layer_style(EditSession& session, const LayerStyleDialogState& state) {
    // When composing fails after this, the layer shows the saved state, not the previous preview.
    ORVANE_TRY(restore_style_preview(session));
    const StyleDialogBackup& backup = *dialog_backup(session);
    Result<ComposedLayerStyle> composed = compose_layer_style_preview(session, backup, state);
    ORVANE_TRY(composed);
    Layer* layer = session.document.find_layer_mut(backup.layer);
    if (!layer) return CoreError::layer_not_found(backup.layer);
    layer->style = std::move(composed->style);
    layer->props = std::move(composed->props);
    return {};
}

Status apply_layer_style_dialog(EditSession& session, const LayerStyleDialogState& state) {
    // The steps below must start from the saved layer; otherwise undo would return to a preview.
    ORVANE_TRY(restore_style_preview(session));
    // Taken out before the slot is emptied. A failure from here on leaves no backup, so the dialog
    // has to begin again.
    const StyleDialogBackup backup = std::move(*dialog_backup(session));
    dialog_backup(session).reset();
    Result<ComposedLayerStyle> composed = compose_layer_style_preview(session, backup, state);
    ORVANE_TRY(composed);
    const std::string label = commit_label(backup, state, *composed);
    EditSession::StepGroup group(session);
    if (!(composed->props == backup.props))
        ORVANE_TRY(session.execute(std::make_unique<SetLayerProps>(backup.layer, composed->props)));
    ORVANE_TRY(commit_layer_style(session, backup.layer, composed->style, label));
    // The composed style already has the new light on this layer; this carries it to the other
    // styled layers and the document's entry.
    if (state.global_light)
        ORVANE_TRY(set_global_light(session, state.global_light->angle, state.global_light->altitude, label));
    group.merge(label);
    return {};
}

}  // namespace orvane
