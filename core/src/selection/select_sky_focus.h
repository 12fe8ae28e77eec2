#pragma once
// Two whole-document selections from the composite alone: the sky grown from the top
// edge through sky-coloured pixels, and the in-focus parts measured by local detail.
#include <vector>

#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// One value per document pixel (row-major, 0 … 1): 1 inside the sky, at most 0.4 on its
// rim. Fails with "empty canvas", "no sky found along the top of the image", or "the
// area is too large to process".
Result<std::vector<float>> sky_mask(const EditSession& session);
// The sky made the selection ("Select"; no selection when nothing is left).
Status select_sky(EditSession& session);
// The sharpest part of the composite made the selection; `range` (0 … 100, "In-Focus
// Range") keeps about 10 % … 80 % of the pixels. Fails with "image too small" or
// "nothing is in focus".
Status select_focus_area(EditSession& session, float range);

}  // namespace orvane
