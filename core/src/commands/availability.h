#pragma once
// Marking which catalogue items can be used: those the operation registry knows and
// those the editing session runs itself.
#include <span>
#include <string_view>
#include <vector>

#include "commands/catalogue.h"
#include "commands/operation_registry_query.h"

namespace orvane {

// The 85 command ids that no registry holds but that are available all the same, in
// their fixed order.
std::span<const std::string_view> extra_available_ids();
bool is_extra_available_id(std::string_view id);

// Sets `available` on every item (recursing into submenus) whose id the registry knows
// or that is one of the extra ids; never clears the flag.
void mark_available_items(std::vector<MenuEntry>& entries, RegistryQuery registry_has = operation_registry_has);

}  // namespace orvane
