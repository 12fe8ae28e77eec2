#pragma once
// The panel menus' entries by tab id, and the ids outside the command catalogue that the
// panel menus carry out themselves.
#include <optional>
#include <string_view>
#include <vector>

namespace orvane {

struct PanelMenuEntry {
    std::string_view label;  // English, translated when drawn; "-" is a separator
    std::optional<std::string_view> command;
    friend bool operator==(const PanelMenuEntry&, const PanelMenuEntry&) = default;
};

// The tab's own entries, a separator when there are any, then "Close" and "Close Tab
// Group" with the tab group's close id (an unknown tab closes the colour group).
std::vector<PanelMenuEntry> panel_menu_items(std::string_view panel_id);
// True for exactly the 19 ids the panel menus serve beside the catalogue.
bool is_panel_menu_command(std::string_view id);

}  // namespace orvane
