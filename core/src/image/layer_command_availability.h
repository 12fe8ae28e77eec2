#pragma once
// Whether a layer, type, smart-object or one of a few edit and select commands can run,
// decided by what the active layer is and what the editing session remembers. Menus, the
// Layers panel and the dispatcher ask before they offer or run a command.
#include <cstdint>
#include <string_view>

#include "model/edit_session.h"

namespace orvane {

enum class CommandVerdict : uint8_t { Disabled = 0, Enabled = 1, NoDecision = 2 };

// Enabled or disabled for the commands this rule set knows; NoDecision for every other id,
// whose availability the caller's general rules settle. Reads only.
CommandVerdict layer_command_enabled(const EditSession& session, std::string_view id);

}  // namespace orvane
