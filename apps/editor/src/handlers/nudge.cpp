// The arrow keys: with the move tool the active layers move by whole pixels as one "Move"
// step (10 pixels with Shift), with Alt a moved copy as one "Duplicate Layer" step; with a
// selection tool the selection moves; failures become alerts. A running free transform
// moves its box instead; with the crop tool the image moves under the crop box (or the
// box itself in classic mode).
#include <algorithm>
#include <array>
#include <string_view>

#include "app/app.h"
#include "app/history_walk.h"
#include "canvas/core_session.h"
#include "commands/layer_insertion.h"
#include "commands/selection_steps.h"
#include "image/layer_transform.h"
#include "tools/crop_tool.h"
#include "tools/free_transform_session.h"
#include "tools/move_tool.h"

namespace orvane {

namespace {

constexpr std::array<std::string_view, 10> kSelectionTools = {
    "marquee_rect", "marquee_ellipse", "marquee_row", "marquee_column", "lasso",
    "lasso_polygon", "lasso_magnetic", "magic_wand", "quick_select", "object_select"};

}  // namespace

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
    DocView* view = active_view();
    auto* core = view ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return false;
    const int step = shift ? 10 : 1;
    EditSession& session = core->session();
    // A selection tool moves the selection's outline, not the pixels under it.
    if (std::find(kSelectionTools.begin(), kSelectionTools.end(), tools.tool) != kSelectionTools.end() &&
        view->session->has_selection()) {
        const Status moved = offset_selection(session, dx * step, dy * step);
        if (!moved.ok()) queue_message(moved.error().user_message());
        else view->mark_changed();
        return true;
    }
    if (tools.tool != "move") return false;
    finish_released_move(*this, true);  // a drag's move released just before is its own step
    finish_history_walk(*this, true);  // and an undo under way lands first
    Status moved;
    if (duplicate) {
        // The copy and its move are one step.
        const Result<LayerId> copy = duplicate_active_layer(session);
        if (!copy) moved = copy.error();
        else if (moved = nudge_active_layers(session, dx * step, dy * step); moved.ok())
            session.merge_last_steps(2, "Duplicate Layer");
    } else {
        moved = nudge_active_layers(session, dx * step, dy * step);
    }
    if (!moved.ok()) queue_message(moved.error().user_message());
    view->mark_changed();
    return true;
}

}  // namespace orvane
