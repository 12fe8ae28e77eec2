/*
 * Runs filters on the active layer and drives the gallery preview through begin, update and then
 * commit or end. An update shows its result by overwriting the layer's tiles outside the undo
 * history, so both ways out put back the tiles saved in the preview state, which the session holds
 * between calls.
 */
#include "driver/gallery_calls.h"

#include <string>
#include <utility>

#include "gallery/gallery_preview.h"
#include "gallery/gallery_stack_reader.h"
#include "image/filter_on_active_layer.h"

namespace orvane::driver {
namespace {

// An absent or malformed "params" gives an empty map, and values that are not numbers are dropped.
ParamMap params_of(const JsonValue& step) {
    ParamMap params;
    const JsonValue* p = step.find("params");
    if (!p || p->kind() != JsonValue::Kind::Object) return params;
    for (const auto& [k, v] : p->as_object())
        if (v.kind() == JsonValue::Kind::Number) params[k] = v.as_number().as_f32();
    return params;
}

// The previewed layer's tiles, written without an undo step (the preview's display).
Status show_on_layer(EditSession& session, LayerId layer, TileMap tiles) {
    Layer* target = session.document.find_layer_mut(layer);
    // A layer that was removed and one that holds no tiles give the same error.
    if (!target || !target->tiles()) return CoreError::message("the previewed layer is gone");
    *target->tiles() = std::move(tiles);
    return {};
}

void report_effects(JsonValue::Object& output, const std::vector<std::string>& ids) {
    JsonValue::Array list;
    for (const std::string& id : ids) list.push_back(JsonValue::string(id));
    output.emplace_back("effects", JsonValue::array(std::move(list)));
}

}  // namespace

Status filter_call(EditSession& session, const JsonValue& step, JsonValue::Object&) {
    const JsonValue* op = step.find("op");
    if (!op || op->kind() != JsonValue::Kind::String) return CoreError::message("missing op");
    return run_filter_on_active_layer(session, op->as_string(), params_of(step));
}

Status preview_begin_call(EditSession& session, const JsonValue&, JsonValue::Object&) {
    return begin_gallery_preview(session);
}

Status preview_update_call(EditSession& session, const JsonValue& step, JsonValue::Object& output) {
    Result<TileMap> tiles = update_gallery_preview(session, params_of(step));
    if (!tiles.ok()) return std::move(tiles).error();
    // Read after the update, so that effects_run tells of the run just made.
    const GalleryPreviewState* state = gallery_preview(session);
    report_effects(output, state->effects_run);
    return show_on_layer(session, state->layer, std::move(tiles.value()));
}

Status preview_commit_call(EditSession& session, const JsonValue& step, JsonValue::Object& output) {
    const GalleryPreviewState* state = gallery_preview(session);
    if (!state) return CoreError::message("no preview");
    // The layer gets its pixels from before the preview back; the stack then runs as one step.
    const LayerId layer = state->layer;
    // Copied before end_gallery_preview, because state points into the preview that call closes.
    TileMap before = state->before;
    const ParamMap params = params_of(step);
    std::vector<std::string> ran;
    // Only enabled effects are reported, though the filter below receives the full parameters.
    for (const GalleryEffect& effect : read_gallery_stack(params))
        if (effect.enabled) ran.push_back(effect.op_id);
    end_gallery_preview(session);
    // Must come before the filter, or the effects would run a second time on pixels that already
    // show them.
    ORVANE_TRY(show_on_layer(session, layer, std::move(before)));
    report_effects(output, ran);
    return run_filter_on_active_layer(session, "filter.gallery", params);
}

Status preview_end_call(EditSession& session, const JsonValue&, JsonValue::Object&) {
    const GalleryPreviewState* state = gallery_preview(session);
    if (!state) return CoreError::message("no preview");
    const LayerId layer = state->layer;
    // Copied for the same reason as in the commit; here the restored pixels are the end result.
    TileMap before = state->before;
    end_gallery_preview(session);
    return show_on_layer(session, layer, std::move(before));
}

}  // namespace orvane::driver
