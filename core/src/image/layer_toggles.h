#pragma once
// Layer > Hide Layers and Lock Layers on the active layer: one step each, whichever way
// the flag turns.
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// Flips `visible` as the step "Hide Layer" (showing a hidden layer is recorded so too).
// Fails with "no active layer", recording nothing.
Status toggle_active_layer_visibility(EditSession& session);

// Flips `locked` alone (the finer locks stay) as the step "Lock Layer", either way.
// Fails with "no active layer", recording nothing.
Status toggle_active_layer_lock(EditSession& session);

}  // namespace orvane
