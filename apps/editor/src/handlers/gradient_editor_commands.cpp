// "gradient.edit": the Gradient Editor on a copy of the Gradient tool's gradient (a new
// one in place of an editor already open).
#include "app/app.h"
#include "dialogs/gradient_editor_dialog.h"
#include "handlers/command_registry.h"

namespace orvane {

void add_gradient_editor_commands(CommandTable& table) {
    CommandEntry edit;
    edit.run = [](App& app, platform::ShellHost*, const std::string&) {
        app.dialogs.open(std::make_unique<GradientEditorDialog>(GradientEditorDialog::opening_state(app)));
    };
    edit.needs_document = true;
    table.add("gradient.edit", std::move(edit));
}

}  // namespace orvane
