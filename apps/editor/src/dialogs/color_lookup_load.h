#pragma once
// The Color Lookup dialog's "Load 3D LUT…": a .cube file becomes a look of the run's look
// library, and the dialog's "look" choice offers it and selects it.
#include <filesystem>

#include "dialogs/op_dialog_record.h"

namespace orvane {

class App;

// Loads the file as a look, takes the "look" parameter afresh from the registry (its
// options and range now name the look) and sets its value to the look; the dialog then
// previews again. A file that fails to load queues its message and leaves the dialog as
// it was.
void load_look_into_dialog(App& app, OpDialog& dialog, const std::filesystem::path& path);

}  // namespace orvane
