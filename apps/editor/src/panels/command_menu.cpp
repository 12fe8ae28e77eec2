/*
 * Draws a popup from a list of entries, asking the command catalogue and the app's state about
 * each one every frame, and hands back the chosen id without running it.
 */
#include "panels/command_menu.h"

#include <imgui.h>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "commands/catalogue.h"
#include "panels/panel_menus.h"

namespace orvane {

bool command_menu_entry_enabled(const App& app, std::string_view command) {
    const std::string id(command);
    // The listing is tested first, so the enabled test runs only for ids the catalogue lists.
    return command_is_listed(id) && is_command_enabled(app, id, command_is_available(id));
}

std::optional<std::string> draw_command_menu(const App& app, const char* popup_id,
                                             std::span<const CommandMenuEntry> entries) {
    if (!begin_panel_menu(popup_id)) return std::nullopt;
    std::optional<std::string> chosen;
    for (size_t i = 0; i < entries.size(); ++i) {
        const CommandMenuEntry& e = entries[i];
        if (e.label == "-") {
            panel_menu_separator();
            continue;
        }
        const bool enabled = command_menu_entry_enabled(app, e.command);
        // The index keeps entries with equal labels apart for ImGui.
        ImGui::PushID(int(i));
        if (ImGui::MenuItem(translate(e.label).c_str(), nullptr, false, enabled) && enabled) {
            // Copied, because the entry only views its text. The loop goes on, so the remaining
            // entries are drawn and the menu is ended properly.
            chosen = std::string(e.command);
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
    end_panel_menu();
    return chosen;
}

}  // namespace orvane
