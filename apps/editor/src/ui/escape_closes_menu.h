#pragma once
// Escape closes the open drop-down menu (a menu bar's menu with its submenus, or a menu
// inside another popup): the toolkit does so only with keyboard navigation on, which
// would also hand it the arrow keys.

namespace orvane::ui {

// Closes the open menu and its submenus when Escape was pressed this frame; true when it
// did, so that the press does nothing else.
bool close_menu_on_escape();

}  // namespace orvane::ui
