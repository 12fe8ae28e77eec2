#include "commands/adjustment_layers.h"

#include <string>
#include <utility>

#include "commands/dialog_preview.h"
#include "commands/document_commands.h"
#include "commands/layer_insertion.h"
#include "model/param_spec.h"
#include "ops/op_registry.h"

namespace orvane {
namespace {

constexpr std::string_view kInvert = "image.adjust.invert";

size_t layers_with_adjustment(const std::vector<Layer>& layers, std::string_view op) {
    size_t n = 0;
    for (const Layer& layer : layers) {
        if (layer.adjustment && layer.adjustment->op == op) ++n;
        if (const LayerChildren* children = layer.children()) n += layers_with_adjustment(*children, op);
    }
    return n;
}

}  // namespace

Result<LayerId> new_adjustment_layer(EditSession& session, std::string_view op_id) {
    const std::optional<OpSpec> entry = find_filter_op_spec(op_id);
    if (!entry && op_id != kInvert) return CoreError::message("unknown adjustment " + std::string(op_id));
    const std::string label = entry ? strip_trailing_ellipsis(*entry) : std::string("Invert");
    const size_t n = 1 + layers_with_adjustment(session.document.layers, op_id);

    Document& doc = session.document;
    Layer layer = doc.new_raster_layer(label + " " + std::to_string(n));
    layer.adjustment = Adjustment{std::string(op_id), entry ? resolve_op_params(entry->params, {}) : ParamMap{},
                                  session.foreground, session.background};
    return insert_layer_masked_by_selection(session, std::move(layer), label);
}

void register_adjustment_layer_commands() {
    register_document_prefix("layer.adjust.", {[](EditSession& s, std::string_view rest, const ParamMap&) -> Status {
                                                   ORVANE_TRY(new_adjustment_layer(s, "image.adjust." + std::string(rest)));
                                                   return {};
                                               },
                                               {}});
}

}  // namespace orvane
