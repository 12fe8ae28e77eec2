#pragma once
// The build's check of the menu commands against what the program really serves:
// each command the catalogue offers is run on a fresh state with a small document, and
// every one whose availability and behaviour disagree gives a line.
#include <string>
#include <utility>
#include <vector>

namespace orvane {

// The lines for these (id, listed available) items, in their order: "<id>: enabled, but
// not available" for a command that answers "Not available…" though offered, and
// "<id>: listed as unavailable, but works" for the two Mac type ids when they work.
std::vector<std::string> run_command_self_check(const std::vector<std::pair<std::string, bool>>& items);
// The same over every menu of the catalogue, in menu-bar order.
std::vector<std::string> run_command_self_check();

}  // namespace orvane
