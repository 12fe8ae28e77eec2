/*
 * Shows dialog edits live by writing straight to the layer, and records undo steps only when they
 * are applied. Two independent previews, one for an effect's style and one for blending
 * properties, each keep the layer's id and its saved value in the session's tool state. Beginning
 * a preview saves, updating rebuilds from the saved value, and ending writes it back. Applying an
 * effect restores the saved style first and then commits, whereas blending options are applied by
 * a separate function that does not touch the backup.
 */
#include "commands/style_previews.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "commands/dialog_preview.h"
#include "commands/layer_style_commands.h"
#include "image/initial_op_params.h"
#include "model/records/blending_options.h"
#include "model/undo_steps_layers.h"
#include "ops/layer_style/style_effect_list.h"
#include "ops/op_registry.h"

namespace orvane {
namespace {

constexpr std::string_view kBlendingOptions = "layer.style.blending_options";

std::optional<EffectPreview>& effect_preview(EditSession& s) { return s.tool_state<EffectPreview>(); }
std::optional<BlendingPreviewBackup>& blending_backup(EditSession& s) { return s.tool_state<BlendingPreviewBackup>(); }

// Replaces the style directly, with no undo step; a preview must therefore put the saved style
// back before anything is committed.
Status write_style(EditSession& session, LayerId id, std::optional<LayerStyle> style) {
    Layer* layer = session.document.find_layer_mut(id);
    if (!layer) return CoreError::layer_not_found(id);
    layer->style = std::move(style);
    return {};
}

// The counterpart of write_style for properties, likewise unrecorded.
Status write_props(EditSession& session, LayerId id, LayerProps props) {
    Layer* layer = session.document.find_layer_mut(id);
    if (!layer) return CoreError::layer_not_found(id);
    layer->props = std::move(props);
    return {};
}

// The style the effect dialog's parameters make of the saved one.
LayerStyle previewed_style(const EditSession& session, const EffectPreview& preview, const ParamMap& params) {
    std::optional<LayerStyle> style = style_with_effect_params(session, preview.instance_id, preview.saved, params);
    if (style) return std::move(*style);
    return preview.saved ? *preview.saved : LayerStyle{};
}

}  // namespace

Status begin_style_preview(EditSession& session, std::string_view instance_id) {
    // Ending a running preview first makes the style saved below the layer's real one, not a
    // previewed one.
    end_style_preview(session);
    Result<LayerId> target = style_target_layer(session);
    if (!target) return std::move(target).error();
    effect_preview(session) =
        EffectPreview{std::string(instance_id), session.document.find_layer(*target)->style, *target};
    return {};
}

Status set_preview_effect_params(EditSession& session, const ParamMap& params) {
    const std::optional<EffectPreview>& preview = effect_preview(session);
    if (!preview) return CoreError::message("no style preview");
    // Each update starts from the saved style, so successive slider moves replace one another
    // instead of adding up.
    return write_style(session, preview->layer, previewed_style(session, *preview, params));
}

Status set_effect_params(EditSession& session, const ParamMap& params) {
    if (!effect_preview(session)) return CoreError::message("no style preview");
    // The preview is taken out and its slot emptied before committing, so a later
    // end_style_preview cannot overwrite the committed style.
    const EffectPreview preview = std::move(*effect_preview(session));
    effect_preview(session).reset();
    LayerStyle style = previewed_style(session, preview, params);
    // The layer gets its saved style back so that the commit starts from it and undo does not
    // return to a previewed state.
    ORVANE_TRY(write_style(session, preview.layer, preview.saved));
    const EffectInstanceRef ref = split_effect_instance_id(preview.instance_id);
    const std::optional<OpSpec> entry = find_filter_op_spec(ref.effect_id);
    // An effect id without a spec yields an empty label.
    const std::string label = entry ? strip_trailing_ellipsis(*entry) : std::string();
    float angle = 0.f;
    std::optional<float> altitude;
    const GlobalLight light = lookup_global_light(session.document.info);
    const bool global = effect_uses_global_light(style, preview.instance_id, angle, altitude);
    // The global light needs a step only when the effect uses it and the values differ; a missing
    // altitude counts as unchanged. With the light at angle 120 and altitude 30, an effect at 120
    // without altitude commits the style alone, while one at 90 also sets the light to 90 and 30.
    if (!global || (angle == light.angle && altitude.value_or(light.altitude) == light.altitude))
        return commit_layer_style(session, preview.layer, std::move(style), label);
    EditSession::StepGroup group(session);
    ORVANE_TRY(commit_layer_style(session, preview.layer, std::move(style), label));
    ORVANE_TRY(set_global_light(session, angle, altitude.value_or(light.altitude), label));
    group.merge(label);
    return {};
}

void end_style_preview(EditSession& session) {
    std::optional<EffectPreview>& preview = effect_preview(session);
    // Without a preview this does nothing, so it can be called at any time, as begin_style_preview
    // does.
    if (!preview) return;
    (void)write_style(session, preview->layer, std::move(preview->saved));  // a vanished layer: dropped
    preview.reset();
}

Status begin_layer_preview(EditSession& session) {
    // Restored first for the same reason as in begin_style_preview: the backup must hold the real
    // properties.
    restore_preview_backup(session);
    Result<LayerId> target = style_target_layer(session);
    if (!target) return std::move(target).error();
    blending_backup(session) = BlendingPreviewBackup{*target, session.document.find_layer(*target)->props};
    return {};
}

Status update_blending_options_preview(EditSession& session, const ParamMap& params) {
    const std::optional<BlendingPreviewBackup>& backup = blending_backup(session);
    if (!backup) return CoreError::message("no blending preview");
    const LayerId id = backup->layer;
    const LayerProps saved = backup->saved;
    // The saved properties go back before the map is resolved, so the session passed on shows no
    // earlier preview, and a failure there leaves the layer unpreviewed.
    ORVANE_TRY(write_props(session, id, saved));
    Result<LayerProps> props = props_with_blending_map(session, saved, params);
    ORVANE_TRY(props);
    return write_props(session, id, std::move(props).value());
}

void restore_preview_backup(EditSession& session) {
    std::optional<BlendingPreviewBackup>& backup = blending_backup(session);
    if (!backup) return;
    (void)write_props(session, backup->layer, std::move(backup->saved));  // a vanished layer: dropped
    backup.reset();
}

// Works on its own copy of the properties and returns it; the caller decides whether to write or
// record it.
Result<LayerProps> props_with_blending_map(const EditSession& session, LayerProps props, const ParamMap& map) {
    std::optional<OpSpec> spec = initial_op_params(session, kBlendingOptions);
    if (!spec) return CoreError::message("unknown command");
    blending_option_defaults(*spec, props);  // absent keys keep these properties' options
    const BlendingOptions options = blending_options_from_params(resolve_op_params(spec->params, map));
    // Values out of range are limited, not refused: an opacity of 1.2 becomes 1.
    props.opacity = std::clamp(options.opacity, 0.f, 1.f);
    props.fill = std::clamp(options.fill, 0.f, 1.f);
    props.blend_mode = options.blend_mode;
    props.knockout = std::min<uint8_t>(options.knockout, 2);
    // Only the low three bits are kept, so 9 becomes 1.
    props.channels = uint8_t(options.channels & 7u);
    props.blend_interior = options.blend_interior;
    props.blend_clipped = options.blend_clipped;
    props.transparency_shapes = options.transparency_shapes;
    props.mask_hides_effects = options.mask_hides_effects;
    props.vector_mask_hides_effects = options.vector_mask_hides_effects;
    // Without blend-if options the properties keep the ones they had.
    if (options.blend_if) props.blend_if = options.blend_if;
    return props;
}

// Compares against the layer's present properties, so a blending preview must be restored
// beforehand; otherwise previewed values equal to the new ones would look unchanged and go
// unrecorded.
Status apply_blending_options(EditSession& session, LayerId layer_id, std::optional<LayerStyle> style,
                              const std::optional<ParamMap>& blending, const std::string& label) {
    EditSession::StepGroup group(session);
    bool props_recorded = false;
    if (blending) {
        const Layer* layer = session.document.find_layer(layer_id);
        if (!layer) return CoreError::layer_not_found(layer_id);
        Result<LayerProps> props = props_with_blending_map(session, layer->props, *blending);
        ORVANE_TRY(props);
        if (!(*props == layer->props)) {
            ORVANE_TRY(session.execute(std::make_unique<SetLayerProps>(layer_id, std::move(props).value())));
            props_recorded = true;
        }
    }
    ORVANE_TRY(commit_layer_style(session, layer_id, std::move(style), label));
    // Merging is needed only when a properties step precedes the style commit; otherwise that
    // commit already carries the label.
    if (props_recorded) group.merge(label);
    return {};
}

}  // namespace orvane
