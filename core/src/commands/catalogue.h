#pragma once
// The command catalogue: every menu command of the editor (its dotted id, English
// label, default shortcut, place in the menus and availability) in eleven menus, and
// the queries on it. The queries with the operation registry read the kept catalogue
// (catalogue_index.h); those with another registry build a fresh one.
//
// The application builds its menu bar from build_localized_menus() (titles and labels
// already in the interface language) and its table of default shortcuts from
// default_shortcuts(build_command_catalogue()).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "commands/operation_registry_query.h"

namespace orvane {

// A command: id ("file.new"), English label ("New…"), optional default shortcut
// ("cmd+N": modifier words "ctrl", "alt", "shift", "cmd" in that order, then one key
// name, joined by "+") and whether it can be used.
struct MenuItem {
    std::string id;
    std::string label;
    std::optional<std::string> shortcut;
    bool available = true;
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

struct MenuEntry;

struct Submenu {
    std::string label;
    std::vector<MenuEntry> entries;
    friend bool operator==(const Submenu&, const Submenu&) = default;
};

struct MenuSeparator {
    friend bool operator==(const MenuSeparator&, const MenuSeparator&) = default;
};

// Exactly one of an item, a submenu or a separator.
struct MenuEntry {
    std::variant<MenuItem, Submenu, MenuSeparator> value;

    MenuItem* item() { return std::get_if<MenuItem>(&value); }
    const MenuItem* item() const { return std::get_if<MenuItem>(&value); }
    Submenu* submenu() { return std::get_if<Submenu>(&value); }
    const Submenu* submenu() const { return std::get_if<Submenu>(&value); }
    bool is_separator() const { return std::holds_alternative<MenuSeparator>(value); }
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// One menu of the menu bar: its English title and its entries in menu order.
struct CommandMenu {
    std::string title;
    std::vector<MenuEntry> entries;
    friend bool operator==(const CommandMenu&, const CommandMenu&) = default;
};

// An available item with copies of the texts; an empty shortcut gives none.
MenuEntry new_menu_item(std::string_view id, std::string_view label, std::string_view shortcut = {});

// The 18 entries (16 items, 2 separators) of the adjustment commands under the prefix
// ("image.adjust" or "layer.adjust"), every item built unavailable; the shortcuts are
// kept only under "image.adjust".
std::vector<MenuEntry> adjustment_menu_entries(std::string_view prefix);
// One item of that list: id "<prefix>.<name>", built unavailable.
MenuEntry adjustment_menu_item(std::string_view prefix, std::string_view name, std::string_view label,
                               std::string_view shortcut = {});

// The eleven menus File, Edit, Image, Layer, Type, Select, Filter, View, Plugins,
// Window, Help with English texts; availability marked through `registry_has` and the
// fixed list of commands the session runs itself (mark_available_items).
std::vector<CommandMenu> build_command_catalogue(RegistryQuery registry_has = operation_registry_has);

// (command id, available) for every item of every menu, depth first, in menu order.
std::vector<std::pair<std::string, bool>> flatten_catalogue(const std::vector<CommandMenu>& menus);

// Whether some item with exactly this id is available.
bool command_is_available(std::string_view id, RegistryQuery registry_has = operation_registry_has);
// Whether some item has exactly this id (available or not).
bool command_is_listed(std::string_view id);

// A copy of the catalogue with titles and labels in the current interface language; ids,
// shortcuts and flags as built. Texts the lookup lacks stay English.
std::vector<CommandMenu> build_localized_menus(RegistryQuery registry_has = operation_registry_has);

// The first item with exactly this id, depth first in menu order; null when none.
const MenuItem* find_menu_item(const std::vector<CommandMenu>& menus, std::string_view id);

// A command's default shortcut.
struct CommandShortcut {
    std::string id;
    std::string shortcut;
    friend bool operator==(const CommandShortcut&, const CommandShortcut&) = default;
};

// Every item that carries a shortcut, in menu order.
std::vector<CommandShortcut> default_shortcuts(const std::vector<CommandMenu>& menus);
// The id of the item whose default shortcut is exactly this text (notation as above,
// compared byte for byte); none when no item carries it.
std::optional<std::string> command_for_shortcut(const std::vector<CommandMenu>& menus, std::string_view shortcut);

}  // namespace orvane
