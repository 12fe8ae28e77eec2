#pragma once
// Transform Selection: the selection mask itself scaled, turned and moved about the
// centre of its bounds, then kept inside the document.
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// Scales by (sx, sy) percent (at least 1 % each), turns by `angle` degrees (clockwise on
// screen) and moves by (dx, dy) pixels about the centre of the bounds of the selection's
// values above 0 inside the document, sampling the old mask bilinearly at every document
// pixel. Sets the result as "Select", or no selection ("Deselect") when nothing lands
// on the document. Fails with "nothing selected" or "selection is empty" (nothing above 0
// inside the document); nothing is recorded then.
Status transform_selection_mask(EditSession& session, float sx, float sy, float angle, float dx, float dy);

}  // namespace orvane
