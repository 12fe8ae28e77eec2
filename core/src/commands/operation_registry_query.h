#pragma once
// The one place where the command catalogue asks the operation table whether it knows
// a command id.
#include <string_view>

namespace orvane {

// Whether the operation table holds an operation with this id that runs (an entry with
// a kernel), compared as exact bytes.
bool operation_registry_has(std::string_view id);

// How the catalogue asks; tests hand in a registry of their own.
using RegistryQuery = bool (*)(std::string_view id);

}  // namespace orvane
