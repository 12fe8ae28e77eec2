#pragma once
// Layer > Layer Style > Blending Options: the blending part of the target layer's
// properties replaced as one "Blending Options" entry, reached through the dialog-command
// runner as "layer.style.blending_options".
#include "base/result.h"
#include "model/edit_session.h"
#include "model/records/blending_options.h"

namespace orvane {

// Opacity and fill clamped to 0 … 1, knockout to at most deep, channels to their three
// bits; name, visibility, locks, clipping, link and colour tag kept. Recorded even when
// nothing changes.
Status set_blending_options(EditSession& session, const BlendingOptions& options);

// The dialog-command row of "layer.style.blending_options" (called by start_core).
void register_blending_options_command();

}  // namespace orvane
