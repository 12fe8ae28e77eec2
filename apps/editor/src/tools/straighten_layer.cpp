#include "tools/straighten_layer.h"

#include <cmath>

#include "app/app.h"
#include "image/layer_transform.h"
#include "tools/tool_session.h"

namespace orvane {

float straightening_rotation(ViewPoint start, ViewPoint end) {
    // The line's angle as a protractor reads it (above the horizontal positive).
    const float a = std::atan2(end.y - start.y, end.x - start.x) * -57.29578f;
    // The layer turns clockwise on screen by a positive angle, so a line rising to the
    // right comes level by turning clockwise by its own angle.
    if (a < -45.f) return 90.f + a;
    if (a > 45.f) return a - 90.f;
    return a;
}

void straighten_layer_by_ruler(App& app) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session || !view->measure) return;
    const float turn = straightening_rotation((*view->measure)[0], (*view->measure)[1]);
    if (Status done = free_transform_numeric(*session, 1.f, 1.f, turn, 0.f, 0.f); !done.ok()) {
        app.queue_message(done.error().user_message());
        return;
    }
    view->measure.reset();
    view->mark_changed();
}

}  // namespace orvane
