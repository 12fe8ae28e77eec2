/*
 * Looks the id up and reports only whether an entry exists.
 */
#include "commands/operation_registry_query.h"

#include "ops/op_registry.h"

namespace orvane {

bool operation_registry_has(std::string_view id) { return find_op_spec(id).has_value(); }

}  // namespace orvane
