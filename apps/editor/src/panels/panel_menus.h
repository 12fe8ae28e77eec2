#pragma once
// The panel menu a tab strip's menu button opens: the shared menu styling around the
// entries of the active tab.
#include <string_view>

namespace orvane {

struct PanelMenuContext;

// The popup with the shared menu styling, at least 220 px wide; end_panel_menu() only
// after it returned true.
bool begin_panel_menu(const char* id);
void end_panel_menu();
// The active tab's entries; a chosen enabled entry writes its id into the context's
// slot and closes the menu. A tab without entries of its own shows none yet.
void draw_panel_menu_items(PanelMenuContext& menu);

}  // namespace orvane
