#pragma once
// Image > Adjustments > Invert on the active layer's pixels, as one fadeable step.
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// Red, green and blue become 1 − value inside the document's selection (partly selected
// pixels mixed by their weight), alpha kept, as the step "Invert"; the earlier pixels
// become Fade's source once the step is in. Fails with "no active layer", "the target
// layer is a group", the refusals of check_pixels_editable (type layer, locked, smart
// object) or the step's error, recording nothing.
Status invert_active_layer(EditSession& session);

}  // namespace orvane
