#pragma once
// The contents of the eleven menus, one builder per menu, and the small helpers the
// menu data files are written with. Used by the catalogue builder only.
#include <string_view>
#include <utility>
#include <vector>

#include "commands/catalogue.h"

namespace orvane {

namespace menu_data {

// An item available as built.
inline MenuEntry item(std::string_view id, std::string_view label, std::string_view shortcut = {}) {
    return new_menu_item(id, label, shortcut);
}
// An item whose flag is cleared as it is built (availability marking may set it again).
inline MenuEntry unavailable_item(std::string_view id, std::string_view label, std::string_view shortcut = {}) {
    MenuEntry entry = new_menu_item(id, label, shortcut);
    entry.item()->available = false;
    return entry;
}
inline MenuEntry separator() { return MenuEntry{MenuSeparator{}}; }
inline MenuEntry submenu(std::string_view label, std::vector<MenuEntry> entries) {
    return MenuEntry{Submenu{std::string(label), std::move(entries)}};
}

}  // namespace menu_data

CommandMenu build_file_menu();
CommandMenu build_edit_menu();
CommandMenu build_image_menu();
CommandMenu build_layer_menu();
CommandMenu build_type_menu();
CommandMenu build_select_menu();
CommandMenu build_filter_menu();
CommandMenu build_view_menu();
CommandMenu build_plugins_menu();
CommandMenu build_window_menu();
CommandMenu build_help_menu();

}  // namespace orvane
