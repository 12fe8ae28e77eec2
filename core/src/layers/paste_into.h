#pragma once
// Edit > Paste Special > Paste Into and Paste Outside: the pasted picture centred on the
// selection and masked to show only inside (or outside) it, as one history entry.
#include <functional>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// Pastes the clipboard as a new layer centred on the canvas, recorded as one step (which
// may deselect); its id, or its error.
using PasteAsLayer = std::function<Result<LayerId>(EditSession& session)>;

// "Paste Into" / "Paste Outside": the layer `paste` makes, moved so that its content's
// centre is the selection's, with an unlinked mask revealing the selection (hiding it
// when `outside`); the new layer becomes active. "nothing selected", "selection is
// empty" before anything is recorded.
Result<LayerId> paste_into(EditSession& session, bool outside, const PasteAsLayer& paste);

}  // namespace orvane
