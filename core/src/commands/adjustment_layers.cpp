/*
 * Creates adjustment layers, either directly or as a canvas change that makes the selection's mask
 * first and inserts the layer in a later callback. Both ways end in insert_adjustment_layer, which
 * looks up the op, builds the layer and hands it over with its mask. Registration sets up a
 * handler for the whole command family and a canvas change for each of its menu items, and both
 * derive the op id from the command id in the same way.
 */
#include "commands/adjustment_layers.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/cancel_flag.h"
#include "commands/catalogue.h"
#include "commands/dialog_preview.h"
#include "commands/document_commands.h"
#include "commands/layer_insertion.h"
#include "image/canvas_change.h"
#include "model/param_spec.h"
#include "ops/op_registry.h"

namespace orvane {
namespace {

constexpr std::string_view kInvert = "image.adjust.invert";
constexpr std::string_view kLayerFamily = "layer.adjust.";

size_t layers_with_adjustment(const std::vector<Layer>& layers, std::string_view op) {
    size_t n = 0;
    for (const Layer& layer : layers) {
        if (layer.adjustment && layer.adjustment->op == op) ++n;
        // Descends into children, so layers inside groups count towards the next number too.
        if (const LayerChildren* children = layer.children()) n += layers_with_adjustment(*children, op);
    }
    return n;
}

// The op's registry entry and its title; an error for an op the registry lacks.
Result<std::pair<std::optional<OpSpec>, std::string>> adjustment_entry(std::string_view op_id) {
    std::optional<OpSpec> entry = find_filter_op_spec(op_id);
    // Invert is the one op accepted without a registry entry; it then gets a fixed title and an
    // empty parameter map.
    if (!entry && op_id != kInvert) return CoreError::message("unknown adjustment " + std::string(op_id));
    std::string label = entry ? strip_trailing_ellipsis(*entry) : std::string("Invert");
    return std::pair{std::move(entry), std::move(label)};
}

// The new layer, named and numbered as the session's next, inserted with its mask's tiles.
Result<LayerId> insert_adjustment_layer(EditSession& session, std::string_view op_id,
                                        std::optional<TileMap> mask_tiles) {
    auto found = adjustment_entry(op_id);
    ORVANE_TRY(found);
    const auto& [entry, label] = *found;
    // The number comes from a count of layers using this op, whatever their names: two existing
    // ones give 3.
    const size_t n = 1 + layers_with_adjustment(session.document.layers, op_id);
    Layer layer = session.document.new_raster_layer(label + " " + std::to_string(n));
    // The colours are read from the session at insertion, so for a canvas change they are those
    // current when its callback runs.
    layer.adjustment = Adjustment{std::string(op_id), entry ? resolve_op_params(entry->params, {}) : ParamMap{},
                                  session.foreground, session.background};
    return insert_layer_with_selection_mask(session, std::move(layer), label, std::move(mask_tiles));
}

// Over a selection the mask's tiles are made beside the frames from a copy of it; the
// layer is added when the step is recorded. Without one nothing is worked out.
Result<CanvasChangeWork> adjustment_layer_work(const EditSession& session, std::string op_id) {
    const Document& doc = session.document;
    if (!doc.selection) return CanvasChangeWork{};
    // Looked up before the work is built, so an unknown op over a selection fails here and not in
    // the middle of the work.
    auto found = adjustment_entry(op_id);
    ORVANE_TRY(found);
    // Captures values and no reference to the session, so the work does not read the session while
    // it runs.
    return CanvasChangeWork([selection = doc.selection, width = doc.width, height = doc.height,
                             label = std::move(found->second), op_id = std::move(op_id)]() -> Result<CanvasChange> {
        // Held by shared pointer so that the callback, whose captures are const, can still move
        // the tiles out. The first run takes them, so one change serves one insertion.
        auto tiles = std::make_shared<std::optional<TileMap>>(selection_mask_tiles(selection, width, height));
        // Checked once the tiles are made: a stopped run returns an error and no change, so no
        // layer is inserted from it.
        if (stop_raised()) return CoreError::stopped();
        CanvasChange change{"New " + label + " Layer", nullptr, nullptr};
        change.after = [op_id, tiles](EditSession& s) -> Status {
            // The title and the layer number are worked out here from the session passed in, not
            // from the one seen when the work was built.
            Result<LayerId> id = insert_adjustment_layer(s, op_id, std::move(*tiles));
            if (!id) return std::move(id).error();
            return {};
        };
        return change;
    });
}

// Maps the end of a command id to its op: "layer.adjust.invert" leaves "invert", which becomes
// "image.adjust.invert".
std::string adjustment_op_of(std::string_view rest) { return "image.adjust." + std::string(rest); }

}  // namespace

Result<LayerId> new_adjustment_layer(EditSession& session, std::string_view op_id) {
    const Document& doc = session.document;
    return insert_adjustment_layer(session, op_id, selection_mask_tiles(doc.selection, doc.width, doc.height));
}

void register_adjustment_layer_commands() {
    register_document_prefix(std::string(kLayerFamily),
                             {[](EditSession& s, std::string_view rest, const ParamMap&) -> Status {
                                  // Passes on a failure; on success the new layer's id is dropped,
                                  // since a command returns only a status.
                                  ORVANE_TRY(new_adjustment_layer(s, adjustment_op_of(rest)));
                                  return {};
                              },
                              {}});
    // Each of the family's menu items is taken apart the same way.
    for (const MenuEntry& e : adjustment_menu_entries(kLayerFamily.substr(0, kLayerFamily.size() - 1))) {
        const MenuItem* item = e.item();
        if (!item || !item->id.starts_with(kLayerFamily)) continue;
        const std::string op = adjustment_op_of(std::string_view(item->id).substr(kLayerFamily.size()));
        register_canvas_change(
            item->id,
            [op](const EditSession&) {
                auto found = adjustment_entry(op);
                // Falls back to the op id as the label when the op is unknown, because a label has
                // no way to report an error.
                return found.ok() ? found->second : op;
            },
            [op](const EditSession& s, const ParamMap&) { return adjustment_layer_work(s, op); });
    }
}

}  // namespace orvane
