#pragma once
// A new selection mask meeting the document's selection by mode, recorded as one
// "Select" step, or "Deselect" when nothing stays selected.
#include <memory>

#include "base/result.h"
#include "model/document.h"
#include "model/edit_session.h"
#include "model/undo_steps_document.h"
#include "pixels/tile_map.h"
#include "selection/mask_combine.h"

namespace orvane {

// The step that sets the combination of the document's selection and `mask` by `mode`
// (Subtract without a selection takes the mask from the whole document). A result
// without tiles sets no selection and is named "Deselect". Changes nothing.
std::unique_ptr<SetSelection> selection_history_name(const Document& doc, MaskTiles mask, SelectionMode mode);

// Keeps the current selection for Reselect and executes that step through the session.
Status select_with_mode(EditSession& session, MaskTiles mask, SelectionMode mode);

}  // namespace orvane
