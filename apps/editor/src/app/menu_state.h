#pragma once
// The menus built from the catalogue, the shortcut table they answer to, and the
// command search.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/catalogue.h"

namespace orvane {

// The Keyboard Shortcuts window while it is open: its search text, the command whose
// new keys the next key press records, and whether the search field had its first focus.
struct ShortcutsWindowState {
    std::string search;
    std::optional<std::string> capturing;
    bool search_focused = false;
};

struct MenuState {
    std::vector<CommandMenu> menus;
    std::map<std::string, std::string> shortcut_lookup;  // lookup-form keys → command id
    std::vector<float> menu_title_x;
    std::string command_search;
    bool search_open = false;
    // The frame-hosted windows of the Edit menu (not modal: keys still reach the frame).
    std::optional<ShortcutsWindowState> shortcuts_window;
    bool customize_toolbar_open = false;
};

}  // namespace orvane
