#pragma once
// Image > Adjustments > Invert on the active layer's pixels, as one fadeable step.
#include "base/result.h"
#include "image/filter_on_active_layer.h"
#include "model/edit_session.h"

namespace orvane {

// Red, green and blue become 1 − value inside the document's selection (partly selected
// pixels mixed by their weight), alpha kept, as the step "Invert"; the earlier pixels
// become Fade's source once the step is in. Fails with "no active layer", "the target
// layer is a group", the refusals of check_pixels_editable (type layer, locked, smart
// object) or the step's error, recording nothing.
Status invert_active_layer(EditSession& session);
// Its checks and errors, then the copy of what its pass reads, to be worked out apart.
Result<DetachedLayerRun> detach_invert_active_layer(const EditSession& session);

}  // namespace orvane
