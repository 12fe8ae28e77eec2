#pragma once
// The command catalogue built once for the operation registry and kept, with its items
// by id: menus, task bars and panels ask for availability every frame, and a fresh
// build describes every registered operation. Built again when the operation table
// changes; the document's state is never part of it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/catalogue.h"

namespace orvane {

struct CatalogueIndex {
    // build_command_catalogue() with the operation registry: English texts.
    std::vector<CommandMenu> menus;
    // Every listed id; true when some item of that id is available.
    std::map<std::string, bool, std::less<>> available_by_id;
};

// The index for the operation table as it stands; safe to call from any thread.
std::shared_ptr<const CatalogueIndex> catalogue_index();

}  // namespace orvane
