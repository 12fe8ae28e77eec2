/*
 * Resolves the session's active layer to an id, or to an error.
 */
#include "model/active_raster_layer.h"

#include "model/edit_session.h"

namespace orvane {

Result<LayerId> active_raster_layer_id(const EditSession& session) {
    if (!session.active_layer) return CoreError::message("no active layer");
    // The lookup also finds mask, side and quick-mask layers, so their ids can be returned.
    const Layer* layer = session.document.find_layer(*session.active_layer);
    if (!layer) return CoreError::message("no active layer");
    if (layer->is_group()) return CoreError::is_group(*session.active_layer);
    return *session.active_layer;
}

}  // namespace orvane
