/*
 * Routes an operation id to the core code that runs, previews or detaches it, and builds new
 * documents. Running tries layer-record edits first, then registry filters, then dialog commands,
 * and turns a failed status into an Error outcome with its user message. The preview calls share
 * the one dialog preview kept in the edit session: whichever comes first begins it, later ones
 * update it, and end_operation_preview closes it. A detached run is worked out apart and comes
 * back through record_operation_run.
 */
#include "canvas/core_session.h"

#include <algorithm>

#include "base/json/json_number.h"
#include "commands/dialog_preview.h"
#include "image/filter_on_active_layer.h"
#include "layers/smart_filters.h"
#include "ops/dialog_command_runner.h"
#include "ops/op_registry.h"

namespace orvane {

namespace {

// A layer effect's dialog and an adjustment layer's own dialog change a record of the
// layer, not its pixels: their OK commits through the dialog preview.
bool edits_a_layer_record(const EditSession& session, std::string_view op_id) {
    // Both tests are needed: an id with this prefix but no registry entry falls through to the
    // adjustment check.
    if (op_id.starts_with("layer.style.") && find_filter_op_spec(op_id)) return true;
    return active_adjustment_matches(session, op_id).first;
}

// If the preview cannot begin, its error is returned and nothing is committed.
Status commit_record_edit(EditSession& session, std::string_view op_id, const ParamMap& params) {
    ORVANE_TRY(begin_dialog_preview(session, op_id));  // ends any other preview first
    return commit_dialog_command(session, params);
}

}  // namespace

CommandOutcome CoreDocumentSession::run_operation(std::string_view op_id, const ParamMap& params) {
    Status status;
    // This test has to come first: a registered "layer.style." id also passes find_filter_op_spec
    // and would otherwise run as a filter on the layer's pixels.
    if (edits_a_layer_record(*session_, op_id)) status = commit_record_edit(*session_, op_id, params);
    else if (find_filter_op_spec(op_id)) status = run_filter_on_active_layer(*session_, op_id, params);
    else if (find_op_spec(op_id)) status = run_dialog_command(*session_, op_id, params);
    else return {CommandOutcome::Kind::Unknown, {}};
    if (!status.ok()) return {CommandOutcome::Kind::Error, status.error().user_message()};
    return {CommandOutcome::Kind::Done, {}};
}

std::optional<DetachedLayerRun> CoreDocumentSession::detach_operation_run(std::string_view op_id,
                                                                          const ParamMap& params) const {
    // Fade's dialog blends the layer back onto the pixels of before the last command.
    if (op_id == "edit.fade") return detach_fade(*session_, params);
    // The same record test as in run_operation, so that an edit of a layer's records is not handed
    // out as a pixel run.
    if (edits_a_layer_record(*session_, op_id) || !find_filter_op_spec(op_id)) return std::nullopt;
    Result<std::optional<DetachedLayerRun>> run = detach_filter_on_active_layer(*session_, op_id, params);
    // The error is dropped here; the caller falls back to run_operation, which meets it again and
    // reports it.
    if (!run.ok()) return std::nullopt;
    return std::move(run).value();
}

CommandOutcome CoreDocumentSession::record_operation_run(const DetachedLayerRun& run, TileMap pixels) {
    if (const Status s = record_layer_run(*session_, run, std::move(pixels)); !s.ok())
        return {CommandOutcome::Kind::Error, s.error().user_message()};
    return {CommandOutcome::Kind::Done, {}};
}

CommandOutcome CoreDocumentSession::preview_operation(std::string_view op_id, const ParamMap& params) {
    const auto fail = [](const CoreError& e) { return CommandOutcome{CommandOutcome::Kind::Error, e.user_message()}; };
    // Pixel previews of registry operations, Fade and a smart filter's blending; a layer
    // effect's, Blending Options' and an adjustment layer's dialogs preview on the layer's
    // records.
    if (!find_filter_op_spec(op_id) && op_id != "edit.fade" && op_id != "layer.style.blending_options" &&
        op_id != "layer.smart_filter.blending")
        return {CommandOutcome::Kind::Unknown, {}};
    // The id serves only to begin a preview. One already running is updated with the new
    // parameters without comparing ids, so a dialog for another operation needs
    // end_operation_preview called first.
    if (!dialog_preview_running(*session_)) {
        if (const Status begun = begin_dialog_preview(*session_, op_id); !begun.ok()) return fail(begun.error());
    }
    if (const Status shown = update_dialog_preview(*session_, params); !shown.ok()) return fail(shown.error());
    return {CommandOutcome::Kind::Done, {}};
}

std::optional<DetachedPreview> CoreDocumentSession::detach_operation_preview(std::string_view op_id,
                                                                            const ParamMap& params) {
    // A smart filter's blending dialog previews its object rendered apart too.
    if (!find_filter_op_spec(op_id) && op_id != kSmartFilterBlendingOp) return std::nullopt;
    // A preview begun here is not ended here when the detach gives none, so preview_operation can
    // go on with it.
    if (!dialog_preview_running(*session_) && !begin_dialog_preview(*session_, op_id).ok()) return std::nullopt;
    return detach_dialog_preview(*session_, params);
}

std::optional<DetachedBandPreview> CoreDocumentSession::detach_operation_preview_in_bands(std::string_view op_id,
                                                                                        const ParamMap& params) {
    // Narrower than detach_operation_preview: smart filter blending gets no band form unless the
    // registry lists its id.
    if (!find_filter_op_spec(op_id)) return std::nullopt;
    if (!dialog_preview_running(*session_) && !begin_dialog_preview(*session_, op_id).ok()) return std::nullopt;
    return detach_dialog_preview_in_bands(*session_, params);
}

void CoreDocumentSession::end_operation_preview() { end_dialog_preview(*session_); }

const Document* document_of_copy(const DocumentCopy& copy) {
    // The pointer form of any_cast gives null on another payload type instead of throwing. The
    // type must match what copy_for_save stores, a shared_ptr to a non-const Document. The result
    // is borrowed and lives only as long as an owner such as the copy.
    if (auto* p = std::any_cast<std::shared_ptr<Document>>(&copy.payload)) return p->get();
    return nullptr;
}

Document make_new_document(const std::string& name, uint32_t width, uint32_t height,
                           const std::array<float, 4>& bg, float resolution) {
    Document doc;
    doc.name = name;
    doc.width = width;
    doc.height = height;
    doc.bit_depth = 8;
    doc.next_id = 1;
    // Zero, negative and NaN resolutions fail the first comparison and are not recorded.
    if (resolution > 0.f && resolution != 72.f) {
        std::string text = format_json_f32(resolution);
        // Whole numbers lose their fraction, so "300.0" is stored as "300" while "72.5" stays as
        // it is.
        if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
        doc.info["resolution"] = text;
    }
    // Any alpha above 0 counts: a colour with alpha 0.5 still makes a filled "Background", with
    // that alpha in its pixels.
    const bool opaque = bg[3] > 0.f;
    Layer layer = doc.new_raster_layer(opaque ? "Background" : "Layer 1");
    if (opaque) {
        TileMap& tiles = *layer.tiles();
        auto full = std::make_shared<ColorTile>();
        float* f = full->floats();
        // The shared tile is filled completely before any cell receives it, as a later write
        // through this pointer would show in every cell holding it.
        for (size_t i = 0; i < size_t(kTileSize) * kTileSize; ++i) std::copy(bg.begin(), bg.end(), f + i * 4);
        const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
        // Rounded up so that a partly covered edge gets a tile: a width of kTileSize + 1 gives 2
        // columns, the last with cw = 1.
        const int32_t cols = (w + kTileSize - 1) / kTileSize, rows = (h + kTileSize - 1) / kTileSize;
        for (int32_t ty = 0; ty < rows; ++ty) {
            for (int32_t tx = 0; tx < cols; ++tx) {
                const int32_t cw = std::min(kTileSize, w - tx * kTileSize);
                const int32_t ch = std::min(kTileSize, h - ty * kTileSize);
                if (cw == kTileSize && ch == kTileSize) {
                    tiles.put_tile(tx, ty, full);  // one tile shared by every inner cell
                    continue;
                }
                float* t = tiles.tile_mut(tx, ty);  // transparent outside the document
                // Tiles are stored row by row with four floats a pixel, so the pixel at x 3, y 2
                // starts at float (2 * kTileSize + 3) * 4.
                for (int32_t y = 0; y < ch; ++y)
                    for (int32_t x = 0; x < cw; ++x)
                        std::copy(bg.begin(), bg.end(), t + (size_t(y) * kTileSize + size_t(x)) * 4);
            }
        }
    }
    // Inserting into an empty root list of a fresh document cannot clash.
    (void)doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer));
    return doc;
}

}  // namespace orvane
