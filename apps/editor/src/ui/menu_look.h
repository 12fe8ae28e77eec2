#pragma once
// The shared look of drop-down menus (texts, hover and pressed fills, separators), pushed
// around a menu's body by every menu that is not the menu bar's.
namespace orvane::ui {

void push_menu_look();
void pop_menu_look();

}  // namespace orvane::ui
