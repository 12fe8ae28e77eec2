#pragma once
// The dialogs phase of the frame: one modal element per frame, each in the one dialog
// frame, in this order: the progress box of file work, the first queued message, a
// save's options dialog, the save-changes question of the close queue, else the top of
// the dialog stack (drawn over its opener when it asks so).
#include <string>

#include "files/file_jobs.h"

namespace orvane {
class App;
namespace platform {
class ShellHost;
}
}  // namespace orvane

namespace orvane::ui {

void draw_dialogs(App& app, platform::ShellHost* gui);

// "Opening “name”…" or "Saving “name”…" with the path's last part (the whole path
// when it has none), translated.
std::string file_progress_text(const FileRequest& request);

}  // namespace orvane::ui
