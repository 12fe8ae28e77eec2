/*
 * Converts BrushDynamics to and from a value tree through its JsonRecord field list.
 */
#include "paint/brush_dynamics_record.h"

#include <tuple>

#include "base/json/json_tree.h"

namespace orvane {

// Counts the listed keys, not the struct's members.
static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(JsonRecord<BrushDynamics>::fields())>> == 52);

JsonValue serialize_brush_dynamics(const BrushDynamics& dynamics) {
    return to_json_tree(dynamics);
}

Result<BrushDynamics> deserialize_brush_dynamics(const JsonValue& value) {
    return parse_json_value<BrushDynamics>(value);
}

}  // namespace orvane
