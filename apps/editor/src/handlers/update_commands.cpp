// Help › Updates.
#include "app/app.h"
#include "handlers/command_registry.h"
#include "updater/update_check.h"

namespace orvane {

// Registering starts nothing: start_update_check runs only when the handler is called, with its
// flag set to true.
void add_update_commands(CommandTable& table) {
    table.add("help.updates",
              served_entry([](App& app, platform::ShellHost*, const std::string&) { start_update_check(app, true); }));
}

}  // namespace orvane
