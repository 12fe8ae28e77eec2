#include "commands/operation_registry_query.h"

namespace orvane {

// The operation and dialog-command registries do not exist yet; until they do, no id
// is known to them and only the commands built available or run by the session itself
// are offered. Once the registries exist this answers find_op_spec(id).has_value().
bool operation_registry_has(std::string_view /*id*/) { return false; }

}  // namespace orvane
