#pragma once
// Decontaminate Colors: the colour fringe the background leaves in the partly selected
// pixels of the active layer, pulled towards the local foreground colour.
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// Every pixel of the active layer whose selection value lies strictly between 1 − 0.98
// and 0.98 moves by `amount` (clamped to 0 … 1) towards the foreground colour that,
// composited over the local background with the selection value as coverage, gives its
// colour (the mean local foreground colour where the value is at most 0.1 or no
// background lies near). Alpha is kept. One step "Decontaminate Colors". Fails with
// "nothing selected", "no active layer", the group error or "the area is too large to
// process"; nothing is recorded then.
Status decontaminate_colors(EditSession& session, float amount);

}  // namespace orvane
