// File › Import › Video Frames to Layers.
#include "app/app.h"
#include "dialogs/import_video_dialog.h"
#include "handlers/command_registry.h"

namespace orvane {

void add_video_import_command(CommandTable& table) {
    table.add("file.import.video_frames",
              served_entry([](App& app, platform::ShellHost*, const std::string&) { choose_video_file(app); }));
}

}  // namespace orvane
