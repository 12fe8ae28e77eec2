#pragma once
// The columns of an open menu's entries (label, shortcut, mark) laid out with a given
// spacing. A menu's window takes the spacing in force when it began: a menu opened from
// a bar that packs its titles tightly would otherwise set its shortcuts right against
// the longest label.
namespace orvane::ui {

// Called first in the menu's window, before its entries; none of them may use icons.
void space_menu_columns(float spacing);

}  // namespace orvane::ui
