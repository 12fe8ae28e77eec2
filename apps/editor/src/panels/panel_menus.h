#pragma once
// The panel menu a tab strip's menu button opens: the shared menu styling around the
// entries of the active tab.
#include <imgui.h>

#include <string_view>

namespace orvane {

struct PanelMenuContext;
class App;

// The popup with the shared menu styling, at least 220 px wide; end_panel_menu() only
// after it returned true. Opened where the pointer was, or under (else above) the button
// from `button_min` to `button_max`; one taller than the room it gets scrolls.
bool begin_panel_menu(const char* id);
bool begin_panel_menu(const char* id, ImVec2 button_min, ImVec2 button_max);
void end_panel_menu();
// A separator line with 6 px between the entries around it.
void panel_menu_separator();
// The active tab's entries (panel_menu_table.h); a chosen enabled entry writes its id into
// the context's slot and closes the menu.
void draw_panel_menu_items(PanelMenuContext& menu);
// An entry's command can be chosen: a catalogue command when it is enabled now, "Edit
// Adjustment…" on an adjustment layer, else one of the panel menus' own commands.
bool panel_menu_entry_enabled(const App& app, std::string_view command);

}  // namespace orvane
