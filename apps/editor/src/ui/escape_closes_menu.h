#pragma once
// Escape closes the open menu: a menu bar's menu with its submenus, a context menu or a
// pop-up list (a modal popup keeps its own Escape). The toolkit does so only with keyboard
// navigation on, which would also hand it the arrow keys.

namespace orvane::ui {

// Closes the open menus when Escape was pressed this frame; true when it did, so that the
// press does nothing else.
bool close_menu_on_escape();

}  // namespace orvane::ui
