#pragma once
// Sky Replacement as one history step: the foreground lit toward the new sky, then the
// Sky layer (with its mask) inserted above the active layer.
#include "base/result.h"
#include "image/sky_replacement.h"
#include "model/edit_session.h"

namespace orvane {

// Records one step "Sky Replacement" (an added layer, and "Foreground Lighting" before it
// when lighting is on and the active layer holds pixels). Fails with the sky mask's
// errors ("empty canvas", "no sky found along the top of the image"), recording nothing.
Status sky_replacement(EditSession& session, const SkyReplacementParams& params);

}  // namespace orvane
