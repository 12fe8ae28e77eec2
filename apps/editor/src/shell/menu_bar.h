#pragma once
// The menu bar: one menu per entry of App::menus, the open menu's entries, the free
// caption area beside the titles and the window's caption buttons.
#include <optional>
#include <string>
#include <vector>

#include "commands/catalogue.h"

namespace orvane {
class App;
}

namespace orvane::ui {

// 0 unchecked, 1 checked, 2 not a check item.
int menu_check_state(const App& app, const std::string& id);
// Draws the entries into the open menu; a click stores the id in `clicked`.
void draw_menu_entries(App& app, const std::vector<MenuEntry>& entries, std::optional<std::string>& clicked);
// The menu bar row at the top of the screen; picked ids go to pending_commands.
// Returns the bar's height.
float draw_menu_bar(App& app);
// Minimise, maximise and close at the right end of the bar.
void show_caption_buttons_area(App& app, float bar_height);

}  // namespace orvane::ui
