/*
 * Shows a dialog's effect live in the session's document and turns it into an undo step on commit.
 * begin_dialog_preview chooses the kind of preview and saves what it will overwrite in the
 * session's tool state. Pixel and adjustment updates start from that saved state, so repeated
 * changes do not add up, and both are restored before the commit records its step. The detached
 * functions copy their inputs into a closure that can run apart from the session, and
 * show_detached_preview brings the pixels back.
 */
#include "commands/dialog_preview.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/cancel_flag.h"
#include "commands/layer_style_dialog.h"
#include "commands/style_previews.h"
#include "image/filter_on_active_layer.h"
#include "image/recent_filters.h"
#include "layers/apply_op_to_layer_copy.h"
#include "layers/fade_last_operation.h"
#include "layers/smart_filter_render.h"
#include "layers/smart_filters.h"
#include "layers/smart_objects.h"
#include "model/fade_record.h"
#include "model/gradient_library.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"
#include "ops/dialog_command_runner.h"
#include "ops/op_registry.h"
#include "presets/gradient_params.h"

namespace orvane {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
constexpr std::string_view kFade = "edit.fade";
constexpr std::string_view kFilterBlending = kSmartFilterBlendingOp;
constexpr std::string_view kBlendingOptions = "layer.style.blending_options";

// The reference leads into the session's own state: assigning to it starts a preview, and
// resetting it ends one.
std::optional<DialogPreview>& pixel_preview(EditSession& s) { return s.tool_state<DialogPreview>(); }
std::optional<AdjustmentEdit>& adjustment_edit(EditSession& s) { return s.tool_state<AdjustmentEdit>(); }

// Back to showing the preview when the pane had swapped the saved pixels in.
void show_preview_again(EditSession& session) {
    // While showing_saved is set, the layer and saved_tiles have traded places. The functions that
    // overwrite or restore pixels call this first, as they would otherwise lose the original or
    // save the preview in its place.
    const DialogPreview* preview = session.find_tool_state<DialogPreview>();
    if (preview && preview->showing_saved) toggle_dialog_preview(session);
}

// Writes straight into the document without an undo step, so whoever shows a preview this way has
// to put the saved tiles back.
Status put_tiles(EditSession& session, LayerId layer, TileMap tiles) {
    Result<TileMap*> target = session.document.layer_tiles_mut(layer);
    ORVANE_TRY(target);
    **target = std::move(tiles);
    return {};
}

// The gradient-map "gradient" choice as an index: truncated, negative or NaN as 0.
uint64_t gradient_choice(float v) {
    if (!(v > 0.f)) return 0;
    // A double at or above this limit does not fit in 64 bits and casting it would be undefined,
    // so it is capped; 3.7 becomes 3.
    if (double(v) >= 18446744073709551615.0) return std::numeric_limits<uint64_t>::max();
    return uint64_t(v);
}

// The smart object a preview shows: a copy with the dialog's filter added or, when
// editing, edited (for the blending dialog, the filter's opacity and mode).
SmartObject previewed_smart_object(const EditSession& session, const DialogPreview& preview, const SmartObject& smart,
                                   const ParamMap& params) {
    if (preview.smart_filter_edit)
        return edit_smart_filter(smart_filter_session(session), smart, preview.op, params, preview.smart_filter_index);
    // Blending settings apply to a filter already on the object, so without an edit there is
    // nothing to change and the object is shown as it is.
    if (preview.op == kFilterBlending) return smart.clone();
    return set_smart_filter(session, smart, preview.op, params, false, preview.smart_filter_index);
}

Status begin_blending_preview(EditSession& session, std::optional<uint64_t> pending_index) {
    // The index comes from the pending edit request; without one there is no telling which filter
    // of the object to blend.
    if (!pending_index) return CoreError::message("no smart filter to blend");
    auto target = active_smart_object(session);
    if (!target) return std::move(target).error();
    const LayerId id = target->first;
    Result<const TileMap*> tiles = session.document.layer_tiles(id);
    ORVANE_TRY(tiles);
    // The values after the layer id mark the preview as shown and as an edit, followed by the
    // filter's index.
    pixel_preview(session) = DialogPreview{std::string(kFilterBlending), **tiles, id, false, true, *pending_index};
    return {};
}

Status begin_pixel_preview(EditSession& session, std::string_view op_id, std::optional<uint64_t> pending_index) {
    if (!find_op_spec(op_id)) return CoreError::message(std::string(op_id) + " has no preview");
    const Layer* layer = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
    if (!layer) return CoreError::message("no active layer");
    const LayerId id = layer->id;
    Result<const TileMap*> tiles = session.document.layer_tiles(id);
    ORVANE_TRY(tiles);
    ORVANE_TRY(check_op_target_layer(session, op_id, id));
    if (layer->props.locked || layer->props.lock_pixels) return CoreError::message("layer is locked");
    // A pending index counts on smart objects alone; on a plain layer it is dropped and the
    // operation works on the pixels.
    const bool edit = pending_index && layer->smart;
    // Stored after every check has passed, so a refused dialog leaves no preview behind.
    pixel_preview(session) = DialogPreview{std::string(op_id), **tiles, id, false, edit, edit ? *pending_index : 0};
    return {};
}

Status begin_fade_preview(EditSession& session) {
    const FadeRecord* record = current_fade_record(session);
    if (!record) return nothing_to_fade_error();
    // The layer is the one in the fade record, which need not be the active layer.
    const LayerId id = record->layer;
    Result<const TileMap*> tiles = session.document.layer_tiles(id);
    ORVANE_TRY(tiles);
    pixel_preview(session) = DialogPreview{std::string(kFade), **tiles, id, false};
    return {};
}

// Fade blends its source over the saved tiles, a smart object is rendered from a changed copy, and
// other layers run the operation on the saved tiles. None of these reads the pixels now on show,
// so an earlier preview does not affect the result.
Result<TileMap> preview_pixels(EditSession& session, const DialogPreview& preview, const ParamMap& params) {
    if (preview.op == kFade) {
        const TileMap* source = fade_source_pixels(session);
        if (!source) return nothing_to_fade_error();
        const FadeSettings settings = read_fade_settings(params);
        return source->blend_onto(preview.saved_tiles, settings.opacity, settings.mode);
    }
    if (const Layer* layer = session.document.find_layer(preview.layer); layer && layer->smart) {
        const SmartObject copy = previewed_smart_object(session, preview, *layer->smart, params);
        return render_smart_object_filtered(
            copy, Rect{0, 0, int32_t(session.document.width), int32_t(session.document.height)});
    }
    return apply_op_to_layer_copy(session, preview.op, preview.saved_tiles, params);
}

Status commit_adjustment_edit(EditSession& session, const ParamMap& params) {
    // The edit is taken out and its state cleared before anything can fail, so an error below does
    // not leave a preview running.
    const AdjustmentEdit edit = std::move(*adjustment_edit(session));
    adjustment_edit(session).reset();
    const Adjustment merged = merge_adjustment_params(edit.saved, params);
    Layer* layer = session.document.find_layer_mut(edit.layer);
    if (!layer) return CoreError::layer_not_found(edit.layer);
    // The document must hold the original record again before the step is executed, or the step
    // would start from the previewed values.
    layer->adjustment = edit.saved;
    // Confirming a dialog without a change succeeds and adds nothing to the history.
    if (merged == edit.saved) return {};
    const std::optional<OpSpec> entry = find_filter_op_spec(merged.op);
    const std::string title = entry ? strip_trailing_ellipsis(*entry) : std::string();
    return session.execute(std::make_unique<AdjustmentStep>("Modify " + title + " Layer", edit.layer, merged));
}

}  // namespace

std::string strip_trailing_ellipsis(OpSpec entry) {
    // The ellipsis is three bytes in UTF-8, so it is cut by its byte length: "Blur…" goes from 7
    // bytes to 4. The loop removes repeated ones as well.
    std::string title = std::move(entry.title);
    while (title.ends_with(kEllipsis)) title.resize(title.size() - kEllipsis.size());
    return title;
}

std::pair<bool, LayerId> active_adjustment_matches(const EditSession& session, std::string_view op_id) {
    if (!session.active_layer) return {false, LayerId{0}};
    LayerId target = *session.active_layer;
    // With a mask or a filter mask active, the layer that owns it is meant, so an adjustment's
    // dialog also finds it from its mask.
    if (const std::optional<LayerId> owner = session.document.find_mask_owner(target)) target = *owner;
    else if (const std::optional<LayerId> smart = session.active_filter_mask_owner()) target = *smart;
    const Layer* layer = session.document.find_layer(target);
    if (!layer) return {false, target};
    return {layer->adjustment && layer->adjustment->op == op_id, target};
}

Adjustment merge_adjustment_params(const Adjustment& record, const ParamMap& params) {
    Adjustment out = record;
    const std::optional<OpSpec> entry = find_filter_op_spec(record.op);
    // An operation without a spec keeps its record, and the dialog's values are ignored.
    if (!entry) return out;
    out.params = resolve_op_params(entry->params, params);
    if (out.op.size() > 18 && out.op.ends_with("adjust.gradient_map")) {
        const auto it = out.params.find("gradient");
        const uint64_t choice = gradient_choice(it == out.params.end() ? 0.f : it->second);
        // Choices from 3 up stand for library gradients, counted from 0: choice 5 takes entry 2.
        // Its values are written into the parameters and the choice becomes 2, so the record
        // carries the gradient itself and no longer depends on the library's order. An index
        // beyond the library leaves the resolved parameters as they are.
        if (choice > 2) {
            const std::vector<Gradient> library = gradient_library_snapshot();
            if (choice - 3 < library.size()) {
                gradient_to_params(library[size_t(choice - 3)], out.params);
                out.params["gradient"] = 2.f;
            }
        } else if (choice == 2) {
            // Choice 2 is the gradient stored in the record, so its "gm_" values replace the
            // resolved ones.
            for (const auto& [key, value] : record.params)
                if (key.size() > 2 && key.starts_with("gm_")) out.params[key] = value;
        }
    }
    return out;
}

// Each kind of preview has its own state type; a new kind has to be added here and to the
// updating, ending and committing below.
bool dialog_preview_running(const EditSession& session) {
    return session.find_tool_state<DialogPreview>() || session.find_tool_state<AdjustmentEdit>() ||
           session.find_tool_state<BlendingPreviewBackup>() || session.find_tool_state<EffectPreview>();
}

Status begin_dialog_preview(EditSession& session, std::string_view op_id) {
    std::optional<uint64_t> pending_index;  // the pending edit is taken by every begin
    // The request is emptied even when it was meant for another dialog, so it cannot turn a later,
    // unrelated dialog into an edit.
    if (const std::optional<PendingSmartFilterEdit> pending = std::exchange(pending_smart_filter_edit(session), std::nullopt);
        pending && pending->op == op_id)
        pending_index = pending->index;
    // An older preview has to be undone before the new one saves the layer, or its previewed
    // pixels would be taken for the original.
    end_dialog_preview(session);
    // The layer-style dialogs preview on the layer's style and properties.
    if (op_id == kBlendingOptions) return begin_layer_preview(session);
    // Blending Options has this prefix too, which is why its own test comes first.
    if (op_id.size() >= 12 && op_id.starts_with("layer.style.")) return begin_style_preview(session, op_id);
    // This comes before the pixel preview so that the dialog of an adjustment layer edits the
    // layer's record. A match means that the layer and its adjustment exist, so both can be
    // dereferenced.
    if (const auto [matches, target] = active_adjustment_matches(session, op_id); matches) {
        adjustment_edit(session) = AdjustmentEdit{*session.document.find_layer(target)->adjustment, target};
        return {};
    }
    if (op_id == kFade) return begin_fade_preview(session);
    if (op_id == kFilterBlending) return begin_blending_preview(session, pending_index);
    return begin_pixel_preview(session, op_id, pending_index);
}

bool toggle_dialog_preview(EditSession& session) {
    std::optional<DialogPreview>& preview = pixel_preview(session);
    if (!preview || preview->op == kFade) return false;
    Result<TileMap*> tiles = session.document.layer_tiles_mut(preview->layer);
    if (!tiles.ok()) return false;
    // A swap needs no third copy, and a second call restores both sides; the flag records which
    // side holds the original.
    std::swap(**tiles, preview->saved_tiles);
    preview->showing_saved = !preview->showing_saved;
    return true;
}

Status update_dialog_preview(EditSession& session, const ParamMap& params) {
    show_preview_again(session);
    // The layer-style dialogs keep their state in types of their own, so they are asked before the
    // adjustment and pixel previews.
    if (session.find_tool_state<BlendingPreviewBackup>()) return update_blending_options_preview(session, params);
    if (session.find_tool_state<EffectPreview>()) return set_preview_effect_params(session, params);
    if (const std::optional<AdjustmentEdit>& edit = adjustment_edit(session)) {
        Layer* layer = session.document.find_layer_mut(edit->layer);
        if (!layer) return CoreError::layer_not_found(edit->layer);
        // Merged from the saved record and not from the layer's current one, so each update
        // replaces the one before.
        layer->adjustment = merge_adjustment_params(edit->saved, params);
        return {};
    }
    const std::optional<DialogPreview>& preview = pixel_preview(session);
    if (!preview) return CoreError::message("no preview");
    // The layer is written after the computation has succeeded, so a failed update leaves the last
    // picture in place.
    Result<TileMap> result = preview_pixels(session, *preview, params);
    ORVANE_TRY(result);
    return put_tiles(session, preview->layer, std::move(result).value());
}

namespace {

// The pixels a detached update starts from, on a layer it serves; null for the others.
const TileMap* detached_preview_source(const EditSession& session, const DialogPreview*& preview) {
    preview = session.find_tool_state<DialogPreview>();
    // A null result also covers Fade and filter blending, which this path does not serve; callers
    // may use the preview pointer once the result is not null.
    if (!preview || preview->op == kFade || preview->op == kFilterBlending) return nullptr;
    const Layer* layer = session.document.find_layer(preview->layer);
    if (!layer || layer->smart) return nullptr;
    Result<const TileMap*> shown = session.document.layer_tiles(preview->layer);
    if (!shown.ok()) return nullptr;
    // While the pane shows the original, the layer holds the pixels the preview began with.
    return preview->showing_saved ? *shown : &preview->saved_tiles;
}

}  // namespace

// A smart object's preview: the object with the dialog's filter added or edited (or, for
// the blending dialog, the filter's opacity and mode), rendered apart from the session.
std::optional<DetachedPreview> detach_smart_preview(const EditSession& session, const ParamMap& params) {
    const DialogPreview* preview = session.find_tool_state<DialogPreview>();
    if (!preview || preview->op == kFade) return std::nullopt;
    const Layer* layer = session.document.find_layer(preview->layer);
    if (!layer || !layer->smart) return std::nullopt;
    DetachedPreview out;
    out.layer = preview->layer;
    // Everything is captured by value, because the session's preview may be changed or ended
    // before this runs.
    out.compute = [smart = layer->smart->clone(), context = smart_filter_session(session), op = preview->op,
                   edit = preview->smart_filter_edit, index = preview->smart_filter_index, params]() -> Result<TileMap> {
        const SmartObject shown = edit ? edit_smart_filter(context, smart, op, params, index)
                                       : set_smart_filter(context, smart, op, params, false, index);
        TileMap out = render_smart_object_filtered(shown, context.canvas);
        if (CancelCheck()()) return CoreError::stopped();
        return out;
    };
    return out;
}

std::optional<DetachedPreview> detach_dialog_preview(const EditSession& session, const ParamMap& params) {
    // Smart objects are tried first; detached_preview_source refuses them, so the two ways do not
    // overlap.
    if (std::optional<DetachedPreview> smart = detach_smart_preview(session, params)) return smart;
    const DialogPreview* preview = nullptr;
    const TileMap* original = detached_preview_source(session, preview);
    // None tells the caller that this preview cannot be computed apart, as with Fade or an
    // adjustment edit.
    if (!original) return std::nullopt;
    DetachedPreview out;
    out.layer = preview->layer;
    // The closure keeps its own map of the original pixels, so it does not start from a preview
    // the layer may be showing.
    out.compute = [inputs = layer_op_inputs(session, preview->op, params), op = preview->op, tiles = *original,
                   params]() -> Result<TileMap> {
        Result<TileMap> out = apply_op_to_layer_copy(inputs, op, tiles, params);
        // Raised while it ran: some pass may have ended early, so nothing of it is kept.
        if (CancelCheck()()) return CoreError::stopped();
        return out;
    };
    return out;
}

std::optional<DetachedBandPreview> detach_dialog_preview_in_bands(const EditSession& session, const ParamMap& params) {
    const DialogPreview* preview = nullptr;
    const TileMap* original = detached_preview_source(session, preview);
    if (!original) return std::nullopt;
    LayerOpInputs inputs = layer_op_inputs(session, preview->op, params);
    // An operation that cannot deliver its result in bands gives none here, though
    // detach_dialog_preview may still serve it.
    if (!layer_copy_makes_bands(inputs, preview->op)) return std::nullopt;
    DetachedBandPreview out;
    out.layer = preview->layer;
    out.compute = [inputs = std::move(inputs), op = preview->op, tiles = *original,
                   params](const TileBandSink& sink) -> Status {
        const Status done = apply_op_to_layer_copy_in_bands(inputs, op, tiles, params, sink);
        // Bands may have reached the sink before the stop, and they are not called back; the
        // receiver learns from this status that the picture is incomplete.
        if (CancelCheck()()) return CoreError::stopped();
        return done;
    };
    return out;
}

Status show_detached_preview(EditSession& session, LayerId layer, TileMap pixels) {
    const DialogPreview* preview = session.find_tool_state<DialogPreview>();
    // A result can arrive after its dialog was closed or another was opened, so it is refused
    // unless a preview runs on the same layer.
    if (!preview || preview->layer != layer) return CoreError::message("no preview");
    show_preview_again(session);
    return put_tiles(session, layer, std::move(pixels));
}

// Hands out the previewed pixels and puts the original back while the preview stays open; an empty
// map means there was nothing to take.
TileMap take_back_shown_preview(EditSession& session) {
    show_preview_again(session);
    const DialogPreview* preview = session.find_tool_state<DialogPreview>();
    if (!preview || preview->op == kFade) return {};
    const Layer* layer = session.document.find_layer(preview->layer);
    if (!layer || layer->smart) return {};
    Result<TileMap*> tiles = session.document.layer_tiles_mut(preview->layer);
    // When all tiles are shared, the layer still shows the original, so no preview has been drawn
    // yet.
    if (!tiles.ok() || (*tiles)->shares_all_tiles_with(preview->saved_tiles)) return {};
    // The saved tiles are copied and not moved, since the running preview still needs them.
    return std::exchange(**tiles, preview->saved_tiles);
}

void end_dialog_preview(EditSession& session) {
    show_preview_again(session);
    discard_style_preview(session);
    restore_preview_backup(session);
    end_style_preview(session);
    if (std::optional<AdjustmentEdit>& edit = adjustment_edit(session)) {
        // The layer may have been removed meanwhile; the edit is dropped in either case.
        if (Layer* layer = session.document.find_layer_mut(edit->layer)) layer->adjustment = edit->saved;
        edit.reset();
    }
    if (std::optional<DialogPreview>& preview = pixel_preview(session)) {
        // A vanished layer or a group just drops the preview.
        (void)put_tiles(session, preview->layer, std::move(preview->saved_tiles));
        preview.reset();
    }
}

Status commit_dialog_command(EditSession& session, const ParamMap& params) {
    show_preview_again(session);
    if (session.find_tool_state<BlendingPreviewBackup>()) {
        // The previewed style and properties are taken back first, so the command runs on the
        // layer as it was before the dialog.
        restore_preview_backup(session);
        return run_dialog_command(session, kBlendingOptions, params);
    }
    if (session.find_tool_state<EffectPreview>()) return set_effect_params(session, params);
    if (adjustment_edit(session)) return commit_adjustment_edit(session, params);
    if (!pixel_preview(session)) return CoreError::message("no preview");
    // Moved out and reset before the first call that can fail, so after an error the preview is
    // over and not half committed.
    const DialogPreview preview = std::move(*pixel_preview(session));
    pixel_preview(session).reset();
    // The tiles are copied back into the layer here, because the operation and the fade source
    // below need the saved ones again.
    ORVANE_TRY(put_tiles(session, preview.layer, preview.saved_tiles));
    if (preview.op == kFade) {
        const FadeSettings settings = read_fade_settings(params);
        return fade_last_operation(session, settings.opacity, settings.mode);
    }
    const std::optional<OpSpec> entry = find_filter_op_spec(preview.op);
    const std::string label = entry ? strip_trailing_ellipsis(*entry) : std::string();
    const Layer* layer = session.document.find_layer(preview.layer);
    // A blending change alters a filter that was already applied, so it returns without touching
    // the recent filters or last_filter.
    if (preview.op == kFilterBlending) {
        if (!layer || !layer->smart) return CoreError::message("not a smart object");
        SmartObject copy = previewed_smart_object(session, preview, *layer->smart, params);
        return commit_smart_object_change(session, preview.layer, std::move(copy), "Edit Filter Blending Options");
    }
    if (layer && layer->smart) {
        // A smart object records the filter; no Fade source.
        SmartObject copy = previewed_smart_object(session, preview, *layer->smart, params);
        ORVANE_TRY(commit_smart_object_change(session, preview.layer, std::move(copy), label));
        record_recent_filter_if_filter(preview.op, params);
        session.last_filter = LastFilter{preview.op, params};
        return {};
    }
    // Computed anew from the original with the final parameters, as the last picture shown may
    // belong to older ones or may not have been drawn at all.
    Result<TileMap> result = apply_op_to_layer_copy(session, preview.op, preview.saved_tiles, params);
    ORVANE_TRY(result);
    ORVANE_TRY(session.execute(std::make_unique<ReplaceLayerTiles>(preview.layer, std::move(result).value(), label)));
    // Reached once the step has succeeded; the pixels from before the operation are what a later
    // Fade starts from.
    remember_fade_source(session, preview.layer, preview.saved_tiles, label);
    record_recent_filter_if_filter(preview.op, params);
    session.last_filter = LastFilter{preview.op, params};
    return {};
}

}  // namespace orvane
