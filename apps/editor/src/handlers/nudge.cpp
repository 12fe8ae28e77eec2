// The arrow keys with the move tool: the active layers move by whole pixels as one
// "Move" step (10 pixels with Shift); failures become alerts. A running free transform
// moves its box instead; with the crop tool the image moves under the crop box (or the
// box itself in classic mode).
#include "app/app.h"
#include "canvas/core_session.h"
#include "image/layer_transform.h"
#include "tools/crop_tool.h"
#include "tools/free_transform_session.h"

namespace orvane {

bool App::nudge(int dx, int dy, bool shift, bool duplicate) {
    // A running free transform moves its box; during a warp or Liquify the layers are
    // held by the session, so the key is used up without moving them underneath it.
    if (free_transform) {
        const float step = shift ? 10.f : 1.f;
        nudge_free_transform(*this, float(dx) * step, float(dy) * step);
        return true;
    }
    if (warp_session || liquify) return true;
    if (nudge_crop(*this, dx, dy, shift)) return true;
    if (tools.tool != "move" || duplicate) return false;
    DocView* view = active_view();
    if (!view || !view->session) return false;
    auto* core = dynamic_cast<CoreDocumentSession*>(view->session.get());
    if (!core) return false;
    const int step = shift ? 10 : 1;
    EditSession& session = core->session();
    const Status moved = nudge_active_layers(session, dx * step, dy * step);
    if (!moved.ok()) queue_message(moved.error().user_message());
    view->mark_changed();
    return true;
}

}  // namespace orvane
