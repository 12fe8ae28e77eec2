#pragma once
// What an open menu shows, row by row, worked out from the application state before
// anything is drawn: labels (indented when the menu holds a check item), shortcut texts,
// enabled and check states, and the live lists (recent files, custom workspaces,
// recent filters) expanded where they stand.
#include <string>
#include <vector>

#include "commands/catalogue.h"

namespace orvane {

class App;

struct MenuRow {
    enum class Kind { Item, Submenu, Separator };
    Kind kind = Kind::Item;
    std::string id;        // the id a click reports (items)
    std::string label;     // as drawn, indent included
    std::string shortcut;  // display form; empty for none
    bool enabled = true;
    bool checked = false;
    const Submenu* submenu = nullptr;  // the entry's own submenu (Kind::Submenu)
};

// The rows of `entries` in drawing order.
std::vector<MenuRow> menu_rows(const App& app, const std::vector<MenuEntry>& entries);

// The menu label of an operation id: its translated title without trailing "…", or the
// id itself when no registry describes it.
std::string menu_label_for_operation(const std::string& id);

// 0 unchecked, 1 checked, 2 not a check item: the view's checker, the window
// arrangement's and workspaces', then the application's own (languages, task bar, font preview, bit depth, colour mode).
int menu_entry_check_state(const App& app, const std::string& id);

}  // namespace orvane
