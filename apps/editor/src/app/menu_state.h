#pragma once
// The menus built from the catalogue, the shortcut table they answer to, and the
// command search.
#include <map>
#include <string>
#include <vector>

#include "commands/catalogue.h"

namespace orvane {

struct MenuState {
    std::vector<CommandMenu> menus;
    std::map<std::string, std::string> shortcut_lookup;  // lookup-form keys → command id
    std::vector<float> menu_title_x;
    std::string command_search;
    bool search_open = false;
};

}  // namespace orvane
