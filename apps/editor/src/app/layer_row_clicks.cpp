/*
 * Turns a row click into new values of the session's active_layer and selected_layers; Ctrl is
 * tested before Shift, so both held together act as Ctrl. The active layer is compared with rows
 * through active_row_id, since a mask's own id is not its row's.
 */
#include "app/layer_row_clicks.h"

#include <algorithm>

namespace orvane {

std::optional<LayerId> active_row_id(const EditSession& session) {
    if (!session.active_layer) return std::nullopt;
    const LayerId id = *session.active_layer;
    if (auto owner = session.document.find_mask_owner(id)) return owner;
    if (auto owner = session.document.side_layer_owner(id)) return owner;
    return id;
}

void apply_row_click(EditSession& session, const std::vector<LayerId>& row_ids, const RowClick& click) {
    if (click.ctrl) {
        std::vector<LayerId> targets = session.target_layer_ids();
        const auto it = std::find(targets.begin(), targets.end(), click.row);
        if (it == targets.end()) {
            targets.push_back(click.row);
            session.active_layer = click.row;
        } else if (targets.size() > 1) {
            // The last target cannot be toggled off; Ctrl on it leaves the choice as it was.
            std::erase(targets, click.row);
            if (active_row_id(session) == click.row) session.active_layer = targets.back();
        }
        session.selected_layers = targets;
        return;
    }
    if (click.shift) {
        // Read before the next line overwrites the active layer, or the range would be the clicked
        // row alone.
        const std::optional<LayerId> anchor = active_row_id(session);
        session.active_layer = click.row;
        if (!anchor) return;
        const auto a = std::find(row_ids.begin(), row_ids.end(), *anchor);
        const auto b = std::find(row_ids.begin(), row_ids.end(), click.row);
        if (a == row_ids.end() || b == row_ids.end()) return;
        // The end is exclusive, hence + 1: anchor at 3 and click at 1 select rows 1, 2 and 3.
        session.selected_layers.assign(std::min(a, b), std::max(a, b) + 1);
        return;
    }
    session.selected_layers.clear();
    session.active_layer = click.mask ? *click.mask : click.row;
}

}  // namespace orvane
