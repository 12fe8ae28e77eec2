// The View commands that open a dialog. The View table (app/view_commands.cpp) lists
// every View id; these entries take the place of its three, as app/ comes before the
// dialogs room.
#include "dialogs/guide_layout_dialog.h"
#include "dialogs/new_guide_dialog.h"
#include "dialogs/proof_condition_dialog.h"
#include "handlers/command_registry.h"

namespace orvane {

void add_view_dialog_commands(CommandTable& table) {
    const auto entry = [](void (*open)(App&)) {
        CommandEntry e;
        e.run = [open](App& app, platform::ShellHost*, const std::string&) { open(app); };
        return e;
    };
    // Each opens without a document as well: New Guide still remembers its orientation.
    table.add("view.proof.custom", entry(open_proof_condition_dialog));
    table.add("view.new_guide", entry(open_new_guide_dialog));
    table.add("view.new_guide_layout", entry(open_guide_layout_dialog));
}

}  // namespace orvane
