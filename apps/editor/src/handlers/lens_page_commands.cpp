// "lens.<verb>.<argument>": drives the open Lens Correction dialog's profile page from
// scripts and recorded steps (tabs, switches off, maker, camera, search, pick, focal).
#include "app/app.h"
#include "dialogs/lens_page.h"
#include "dialogs/operation_dialog.h"
#include "handlers/command_registry.h"

namespace orvane {

void add_lens_page_commands(CommandTable& table) {
    CommandEntry action;
    action.run = [](App& app, platform::ShellHost*, const std::string& id) {
        for (const auto& open : app.dialogs.open_dialogs())
            if (auto* dialog = dynamic_cast<OperationDialog*>(open.get()))
                (void)apply_lens_profile_choice(dialog->state(), std::string_view(id).substr(5));
    };
    action.needs_document = true;
    action.recorded = false;
    table.add_prefix("lens.", std::move(action));
}

}  // namespace orvane
