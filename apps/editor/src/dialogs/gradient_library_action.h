#pragma once
// The gradient library's file work, asked for by the Gradient Editor's buttons after its
// frame and by the Gradients panel's menu: a .grd file's gradients imported into the
// library, the library exported to a .grd file, or the library's store written.
#include <string>
#include <string_view>

#include "dialogs/gradient_editor_state.h"

namespace orvane {

class App;

// Errors go to the message queue; the counts to the status line.
void run_gradient_library_action(App& app, GradientLibraryAction action);

// The library's store in the settings folder, except in runs that never write their
// settings.
void save_gradient_library_file(App& app);

// The translated text with every "%d" replaced by the count's digits.
std::string counted_text(std::string_view english, size_t n);

}  // namespace orvane
