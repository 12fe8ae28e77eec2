#pragma once
// The shared look of drop-down menus (texts, hover and pressed fills, separators), pushed
// around a menu's body by every menu that is not the menu bar's.
namespace orvane::ui {

void push_menu_look();
void pop_menu_look();

// A menu's separator, the same in every menu: 6 px of height laid as one item (with the
// menu's spacing around it as around any entry) and a 1-px #484848 line 3 px below its top.
void menu_separator();

}  // namespace orvane::ui
