#pragma once
// The in-app file dialog: a folder listing with a name field, drawn as a modal.
namespace orvane {
class App;
}

namespace orvane::ui {

// Draws the dialog while app.dialogs.file_dialog is set; OK hands the path to
// App::confirm_file_dialog, Cancel closes it.
void draw_file_dialog(App& app);

}  // namespace orvane::ui
