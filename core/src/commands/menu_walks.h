#pragma once
// Walks over menu entries: flattening into (id, available) pairs and translating labels.
#include <string>
#include <utility>
#include <vector>

#include "commands/catalogue.h"

namespace orvane {

// Appends (a copy of the id, the available flag) for every item, in entry order; a
// submenu's items stand in its place; separators and submenu labels add nothing. The
// list is never cleared.
void flatten_menu_entries(const std::vector<MenuEntry>& entries, std::vector<std::pair<std::string, bool>>& out);

// Replaces every item label and submenu label, recursively, by its text in the current
// interface language; ids, shortcuts and flags stay.
void localize_menu_entries(std::vector<MenuEntry>& entries);

}  // namespace orvane
