#pragma once
// Select > Grow and Select > Similar: the selection extended by the colours of the
// visible composite that lie within a tolerance of the selected colours.
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// The colour range of the composite's pixels selected at 0.5 or more, widened by
// `tolerance` on every channel (alpha included), picks the matching pixels: with
// `contiguous` those joined to the selection through matching pixels (Grow), else all of
// them (Similar). The result, hard-edged together with the pixels selected at 0.5 or
// more, becomes the selection ("Select"). "nothing selected" without a selection.
// Works tile by tile: no image of the whole canvas is held.
Status grow_selection_by_color(EditSession& session, bool contiguous, float tolerance);

}  // namespace orvane
