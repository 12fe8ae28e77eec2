/*
 * Refuses pixel writes by testing both locks before the smart-object check, so a locked smart
 * object reports its lock and not what kind of layer it is.
 */
#include "layers/pixel_edit_guard.h"

#include "layers/smart_objects.h"
#include "model/edit_session.h"

namespace orvane {

Status ensure_active_pixels_editable(const EditSession& session) {
    const Result<LayerId> active = session.active_layer_id();
    if (!active) return {};
    if (const Layer* layer = session.document.find_layer(*active);
        layer && (layer->props.locked || layer->props.lock_pixels))
        return CoreError::message("layer is locked");
    return ensure_not_smart_object(session, *active);
}

}  // namespace orvane
