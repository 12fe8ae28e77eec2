#pragma once
// The one place where the command catalogue asks the operation table whether it knows
// a command id.
#include <string_view>

namespace orvane {

// Whether the operation registry or the dialog-command registry holds an entry with
// this id, compared as exact bytes (find_op_spec).
bool operation_registry_has(std::string_view id);

// How the catalogue asks; tests hand in a registry of their own.
using RegistryQuery = bool (*)(std::string_view id);

}  // namespace orvane
