/*
 * Runs an operation on a layer in three stages: detach copies what the work needs out of the
 * session, work_out_layer_run computes new pixels from that copy alone, and record_layer_run
 * executes the undo step and updates the session's records. A DetachedLayerRun carries one of four
 * kinds of work: a smart filter, a fade, a command's own pass or a registry operation. The last
 * two stages must test for these in a matching order. Only the recording stage changes the
 * session, so a failed check or computation leaves it untouched.
 */
#include "image/filter_on_active_layer.h"

#include <memory>

#include "image/recent_filters.h"
#include "layers/apply_op_to_layer_copy.h"
#include "layers/fade_last_operation.h"
#include "layers/smart_filter_render.h"
#include "layers/smart_filters.h"
#include "layers/smart_objects.h"
#include "model/fade_record.h"
#include "model/param_spec.h"
#include "model/undo_steps_pixels.h"
#include "ops/op_registry.h"

namespace orvane {
namespace {

// The UTF-8 form takes three bytes, which is why op_history_label trims by this string's size and
// not by one character.
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
constexpr const char* kBlendingLabel = "Edit Filter Blending Options";

// The object a smart filter's run sets: the new filter added, or the edited one changed.
SmartObject smart_object_of_run(const DetachedLayerRun& run) {
    // Requires run.smart to be set. Both calls start from `before`, so working the run out twice
    // does not stack the filter twice.
    const SmartFilterRun& smart = *run.smart;
    if (smart.edited) return edit_smart_filter(smart.session, smart.before, run.op_id, run.params, *smart.edited);
    return set_smart_filter(smart.session, smart.before, run.op_id, run.params, false, 0);
}

}  // namespace

Status check_op_target_layer(const EditSession& session, std::string_view op_id, LayerId layer) {
    const Layer* target = session.document.find_layer(layer);
    // A missing layer passes here, so callers that need one must check for it themselves.
    if (!target || !target->text) return {};
    if (op_id.starts_with("filter.") && op_id != "filter.convert_smart")
        return CoreError::message("type layer: rasterize it or convert it to a smart object before running a filter");
    if (op_id.starts_with("image.adjust.") || op_id.starts_with("image.auto_"))
        return CoreError::message("type layer: rasterize it before adjusting its colours");
    return {};
}

Status check_pixels_editable(const EditSession& session, std::string_view op_id, const Layer& layer) {
    ORVANE_TRY(check_op_target_layer(session, op_id, layer.id));
    // The lock is tested before the smart object, so a locked smart object reports the lock.
    if (layer.props.locked || layer.props.lock_pixels) return CoreError::message("layer is locked");
    if (layer.smart) return CoreError::message("Not available in Orvane for Windows yet.");
    return {};
}

std::string op_history_label(std::string_view op_id) {
    const auto spec = find_filter_op_spec(op_id);
    if (!spec) return {};
    std::string label = spec->title;
    while (label.ends_with(kEllipsis)) label.resize(label.size() - kEllipsis.size());
    return label;
}

// The checks run from the broadest to the most specific, and the first failure decides the
// message: no layer, a group, a type layer, then a lock. All of them precede any copying.
Result<std::optional<DetachedLayerRun>> detach_filter_on_active_layer(const EditSession& session,
                                                                      std::string_view op_id, const ParamMap& params) {
    const Layer* layer = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
    if (!layer) return CoreError::message("no active layer");
    const LayerId id = layer->id;
    if (layer->is_group()) return CoreError::is_group(id);
    ORVANE_TRY(check_op_target_layer(session, op_id, id));
    if (layer->props.locked || layer->props.lock_pixels) return CoreError::message("layer is locked");
    auto tiles = session.document.layer_tiles(id);
    ORVANE_TRY(tiles);
    if (layer->smart) {
        DetachedLayerRun run{id, std::string(op_id), params, op_history_label(op_id), **tiles, {}};
        // The object is cloned so that the work never touches the document's own. It sits behind a
        // shared pointer because the work receives a const run yet must store its finished object
        // there for the recording stage; copies of the run share that result.
        run.smart = std::make_shared<SmartFilterRun>(SmartFilterRun{layer->smart->clone(), smart_filter_session(session), {}});
        return std::optional<DetachedLayerRun>(std::move(run));
    }
    // A plain layer also needs the operation's inputs, such as the selection; the smart branch
    // leaves them empty because its work does not read them.
    return std::optional<DetachedLayerRun>(DetachedLayerRun{id, std::string(op_id), params, op_history_label(op_id),
                                                            **tiles, layer_op_inputs(session, op_id, params)});
}

std::optional<DetachedLayerRun> detach_smart_filter_edit(const EditSession& session, uint64_t index,
                                                         std::string_view op_id, const ParamMap& params) {
    const Layer* layer = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
    // The index is checked against the current filter list, so a dialog whose filter has since
    // gone yields no run.
    if (!layer || !layer->smart || index >= layer->smart->filters.size()) return std::nullopt;
    const bool blending = op_id == kSmartFilterBlendingOp;
    // A blending edit skips the registry, type-layer and lock checks, which apply only when the
    // filter's own operation is run.
    if (!blending && (!find_op_spec(op_id) || !check_op_target_layer(session, op_id, layer->id).ok() ||
                      layer->props.locked || layer->props.lock_pixels))
        return std::nullopt;
    Result<const TileMap*> tiles = session.document.layer_tiles(layer->id);
    if (!tiles.ok()) return std::nullopt;
    DetachedLayerRun run{layer->id, std::string(op_id), params, blending ? kBlendingLabel : op_history_label(op_id),
                         **tiles, {}};
    // The trailing index fills `edited`, which makes smart_object_of_run change that filter and
    // not add a new one.
    run.smart = std::make_shared<SmartFilterRun>(
        SmartFilterRun{layer->smart->clone(), smart_filter_session(session), std::nullopt, index});
    return run;
}

Result<DetachedLayerRun> detach_layer_pass(const EditSession& session, LayerId layer, std::string_view op_id,
                                           std::string label, LayerPixelPass pass) {
    auto tiles = session.document.layer_tiles(layer);
    ORVANE_TRY(tiles);
    // The parameters stay empty because the pass takes only tiles and a selection; `op_id` still
    // serves to gather the inputs.
    return DetachedLayerRun{layer, std::string(op_id), {}, std::move(label), **tiles,
                            layer_op_inputs(session, op_id, {}), pass};
}

std::optional<DetachedLayerRun> detach_fade(const EditSession& session, const ParamMap& params) {
    const FadeRecord* record = current_fade_record(session);
    const std::optional<OpSpec> spec = find_op_spec("edit.fade");
    if (!record || !spec) return std::nullopt;
    // The layer comes from the fade record and not from the active layer, so switching layers does
    // not redirect the fade.
    const Layer* layer = session.document.find_layer(record->layer);
    if (!layer || layer->is_group()) return std::nullopt;
    Result<const TileMap*> now = session.document.layer_tiles(record->layer);
    if (!now.ok()) return std::nullopt;
    // The two pixel states are easy to confuse: `now` becomes `before`, the faded command's
    // result, while the record's older pixels become the fade source. The null between them is the
    // unused pass.
    return DetachedLayerRun{record->layer, "edit.fade", resolve_op_params(spec->params, params), "Fade " + record->label,
                            **now, {}, nullptr, record->pixels};
}

Result<TileMap> work_out_layer_run(const DetachedLayerRun& run) {
    if (run.smart) {
        SmartFilterRun& smart = *run.smart;
        // The finished object is kept beside the pixels rendered from it, so that the step can
        // store a matching pair.
        smart.with_filter = smart_object_of_run(run);
        return render_smart_object_filtered(*smart.with_filter, smart.session.canvas);
    }
    if (run.fade_source) {
        const FadeSettings settings = read_fade_settings(run.params);
        return fade_blend(*run.fade_source, run.before, settings.opacity, settings.mode);
    }
    // A null selection tells the pass to cover everything.
    if (run.pass) return run.pass(run.before, run.inputs.selection ? &*run.inputs.selection : nullptr);
    return apply_op_to_layer_copy(run.inputs, run.op_id, run.before, run.params);
}

Status run_detached_layer_run(EditSession& session, Result<DetachedLayerRun> run) {
    ORVANE_TRY(run);
    Result<TileMap> pixels = work_out_layer_run(*run);
    ORVANE_TRY(pixels);
    return record_layer_run(session, *run, std::move(pixels).value());
}

Status record_layer_run(EditSession& session, const DetachedLayerRun& run, TileMap pixels) {
    // The layer is looked up again because the session may have changed since the run was
    // detached, and the step would otherwise name a layer that is gone.
    if (!session.document.find_layer(run.layer)) return CoreError::message("no active layer");
    if (run.smart) {
        // The work sets the filter; a run whose work did not gets it set here.
        const SmartFilterRun& smart = *run.smart;
        // The run is const and may not give its object away, so the step gets a clone.
        SmartObject with_filter = smart.with_filter ? smart.with_filter->clone() : smart_object_of_run(run);
        ORVANE_TRY(session.execute(std::make_unique<PixelStep>(run.layer, std::make_unique<SmartObject>(std::move(with_filter)),
                                                               std::move(pixels), run.label)));
        // The blending dialog changes how a filter shows, not which filter ran last.
        if (run.op_id == kSmartFilterBlendingOp) return {};
        record_recent_filter_if_filter(run.op_id, run.params);
        session.last_filter = LastFilter{run.op_id, run.params};
        return {};
    }
    if (run.fade_source) {
        // Used up first, as the run in the frame does.
        session.tool_state<FadeRecord>().reset();
        return session.execute(std::make_unique<ReplaceLayerTiles>(run.layer, std::move(pixels), run.label));
    }
    ORVANE_TRY(session.execute(std::make_unique<ReplaceLayerTiles>(run.layer, std::move(pixels), run.label)));
    // Reached only after the step succeeded, so Fade is never offered for a change that was not
    // made. The pixels kept are those from before the run.
    remember_fade_source(session, run.layer, run.before, run.label);
    // A command's own pass can be faded but is not a filter to repeat, so it stops before the
    // filter records.
    if (run.pass) return {};
    record_recent_filter_if_filter(run.op_id, run.params);
    session.last_filter = LastFilter{run.op_id, run.params};
    return {};
}

Status run_filter_on_active_layer(EditSession& session, std::string_view op_id, const ParamMap& params) {
    Result<std::optional<DetachedLayerRun>> detached = detach_filter_on_active_layer(session, op_id, params);
    ORVANE_TRY(detached);
    // An empty optional ends as success with nothing recorded, unlike an error, which has already
    // been returned above.
    if (!*detached) return {};
    Result<TileMap> pixels = work_out_layer_run(**detached);
    ORVANE_TRY(pixels);
    return record_layer_run(session, **detached, std::move(pixels).value());
}

}  // namespace orvane
