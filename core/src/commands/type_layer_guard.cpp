/*
 * Judges a command by its id and target layer: an empty Status lets it pass, a message refuses it.
 */
#include "commands/type_layer_guard.h"

#include "model/edit_session.h"

namespace orvane {

Status refuse_type_layer_target(const EditSession& session, std::string_view id, LayerId layer) {
    const Layer* found = session.document.find_layer(layer);
    // "filter." alone is 7 bytes, so no shorter id can match a prefix below.
    if (!found || !found->text || id.size() < 7) return {};
    if (id.starts_with("filter.") && id != "filter.convert_smart")
        return CoreError::message("type layer: rasterize it or convert it to a smart object before running a filter");
    if (id.starts_with("image.adjust.") || id.starts_with("image.auto_"))
        return CoreError::message("type layer: rasterize it before adjusting its colours");
    return {};
}

}  // namespace orvane
