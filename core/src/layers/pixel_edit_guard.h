#pragma once
// The guard of the pixel commands that write into the active layer (Clear, Fill, Stroke,
// Desaturate, Liquify): what they may not write into.
#include "base/result.h"

namespace orvane {

class EditSession;

// "layer is locked" when the active layer is locked whole or its pixels are; then the
// smart-object refusal (`ensure_not_smart_object`), since a smart object's next render
// would replace what was written. No active layer passes: the command reports it.
Status ensure_active_pixels_editable(const EditSession& session);

}  // namespace orvane
