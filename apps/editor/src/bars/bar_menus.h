#pragma once
// The three icon controls at the options bar's right end: the Workspace menu, the Help
// icon and the Search menu.
#include "app/app.h"

namespace orvane {

// Draws them left to right into the current window; a pick goes onto the command queue.
void draw_workspace_help_search_menus(App& app);

}  // namespace orvane
