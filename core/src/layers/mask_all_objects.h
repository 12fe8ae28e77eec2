#pragma once
// Layer > Mask All Objects: the target layer masked to the image's main subject as one
// history entry, the selection kept as it was.
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// Select Subject, then a reveal-selection mask on the target layer, then the user's
// selection back. When the subject or the mask fails, every step the command recorded is
// taken back (and cannot be redone) and that error is returned.
Status mask_all_objects(EditSession& session);

}  // namespace orvane
