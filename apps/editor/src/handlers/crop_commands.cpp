// The crop tools' ends, pushed by their options bars and reachable by id: "crop.commit"
// crops to the box, "crop.cancel" drops it for the automatic one, "pcrop.commit"
// straightens the perspective crop's quadrilateral.
#include "app/app.h"
#include "handlers/command_registry.h"
#include "tools/crop_tool.h"
#include "tools/perspective_crop_tool.h"

namespace orvane {

void add_crop_commands(CommandTable& table) {
    table.add("crop.commit", served_entry([](App& app, platform::ShellHost*, const std::string&) { commit_crop(app); }));
    table.add("crop.cancel", served_entry([](App& app, platform::ShellHost*, const std::string&) { cancel_crop(app); }));
    table.add("pcrop.commit",
              served_entry([](App& app, platform::ShellHost*, const std::string&) { commit_perspective_crop(app); }));
}

}  // namespace orvane
