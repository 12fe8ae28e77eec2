#pragma once
// What a click on a Layers row does to the session's active and selected layers (no
// history step: a choice of layers, not an edit).
#include <optional>
#include <vector>

#include "base/layer_id.h"
#include "model/edit_session.h"

namespace orvane {

struct RowClick {
    LayerId row;                    // the clicked row's layer
    std::optional<LayerId> mask;    // its mask layer, when the click was in the mask zone
    bool ctrl = false, shift = false;
};

// Ctrl toggles the row among the targets, Shift selects the range from the anchor (the
// active layer, a mask or filter-mask layer standing for its owner) in row order; a
// plain click makes the row (or, in the mask zone, its mask) the only choice.
void apply_row_click(EditSession& session, const std::vector<LayerId>& row_ids, const RowClick& click);

// The layer the controls show: the active layer, a mask or filter-mask layer replaced
// by its owner.
std::optional<LayerId> active_row_id(const EditSession& session);

}  // namespace orvane
