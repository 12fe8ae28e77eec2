#pragma once
// What the Gradient Editor's library buttons ask for, run after its frame: a .grd file's
// gradients imported into the library, the library exported to a .grd file, or the
// library's store written.
#include "dialogs/gradient_editor_state.h"

namespace orvane {

class App;

// Errors go to the message queue; the counts to the status line.
void run_gradient_library_action(App& app, GradientLibraryAction action);

}  // namespace orvane
