/*
 * Works out the resulting mask first, then wraps it in an undoable step. Building the step only
 * reads the document; the change happens when select_with_mode passes it to the session.
 */
#include "selection/select_with_mode.h"

#include <utility>

namespace orvane {

std::unique_ptr<SetSelection> selection_history_name(const Document& doc, MaskTiles mask, SelectionMode mode) {
    MaskTiles result;
    if (doc.selection && mode != SelectionMode::Replace)
        result = combine_masks(*doc.selection, mask, mode);
    else if (!doc.selection && mode == SelectionMode::Subtract)
        result = invert_mask_in_rect(mask, Rect{0, 0, int32_t(doc.width), int32_t(doc.height)});
    else
        result = std::move(mask);
    // Tested after all three branches, so replacing with an empty mask also deselects.
    if (result.empty()) return std::make_unique<SetSelection>("Deselect", std::nullopt);
    return std::make_unique<SetSelection>("Select", std::move(result));
}

Status select_with_mode(EditSession& session, MaskTiles mask, SelectionMode mode) {
    return session.execute_selection_step(selection_history_name(session.document, std::move(mask), mode));
}

}  // namespace orvane
