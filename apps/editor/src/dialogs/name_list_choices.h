#pragma once
// The list of a combo box over a list of names (shown as they are, never translated):
// one entry per name, the one at `index` marked; picking entry i sets `index` to i.
#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

// True when an entry was picked this frame. Drawn inside an open combo box.
bool name_list_choices(const std::vector<std::string>& names, uint64_t& index);

}  // namespace orvane
