/*
 * Computes a new mask from the document's canvas or its present selection and hands it to
 * set_selection, leaving the old mask unedited.
 */
#include "commands/selection_steps.h"

#include "image/mask_moves.h"
#include "model/edit_session.h"
#include "selection/mask_combine.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

Rect canvas_of(const Document& doc) { return Rect{0, 0, int32_t(doc.width), int32_t(doc.height)}; }

}  // namespace

Status select_all(EditSession& session) {
    return session.set_selection(mask_from_rect(canvas_of(session.document)));
}

Status select_inverse(EditSession& session) {
    const Document& doc = session.document;
    MaskTiles inverted = doc.selection ? invert_mask_in_rect(*doc.selection, canvas_of(doc)) : MaskTiles{};
    if (inverted.empty()) return session.set_selection(std::nullopt);
    return session.set_selection(std::move(inverted));
}

Status offset_selection(EditSession& session, int32_t dx, int32_t dy) {
    const Document& doc = session.document;
    if (!doc.selection) return CoreError::message("nothing selected");
    // Tested after the missing selection, so an offset of (0, 0) with nothing selected is still an
    // error, while with a selection it succeeds and records nothing.
    if ((dx == 0 && dy == 0) || doc.selection->empty()) return {};
    return session.set_selection(shifted_mask(*doc.selection, dx, dy));
}

}  // namespace orvane
