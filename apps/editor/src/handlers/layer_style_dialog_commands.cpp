// "style.fx.<action>": the "fx" menu's actions on the open Layer Style dialog ("all",
// "reset", "delete" or an effect id); nothing while it is closed.
#include "app/app.h"
#include "dialogs/layer_style_dialog.h"
#include "handlers/command_registry.h"

namespace orvane {

void add_layer_style_dialog_commands(CommandTable& table) {
    CommandEntry action;
    action.run = [](App& app, platform::ShellHost*, const std::string& id) {
        auto* dialog = dynamic_cast<LayerStyleDialog*>(app.dialogs.find("layer_style"));
        if (dialog) apply_style_menu_action(dialog->model(), std::string_view(id).substr(9));
    };
    action.recorded = false;
    table.add_prefix("style.fx.", std::move(action));
}

}  // namespace orvane
