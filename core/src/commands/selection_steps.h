#pragma once
// The selection steps of the runner and of the nudge: each records one SetSelection step
// through EditSession::set_selection, which keeps the replaced selection for Reselect.
#include <cstdint>

#include "base/result.h"

namespace orvane {

class EditSession;

// The whole canvas at 1.0, "Select".
Status select_all(EditSession& session);
// 1 − value over the canvas ("Select"); without a selection, or when nothing results,
// "Deselect" with no selection.
Status select_inverse(EditSession& session);
// The selection moved by whole pixels, values beyond the canvas kept ("Select").
// "nothing selected" without a selection; nothing recorded for (0, 0) or a selection
// without tiles.
Status offset_selection(EditSession& session, int32_t dx, int32_t dy);

}  // namespace orvane
