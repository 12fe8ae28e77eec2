#pragma once
// A recorded action: named steps, each a command id, or an operation id with its
// parameters, played back in order.
#include <optional>
#include <string>
#include <vector>

#include "base/json/json_value.h"
#include "model/param_map.h"

namespace orvane {

struct ActionStep {
    std::string id;
    std::optional<ParamMap> params;  // present: an operation step
    bool enabled = true;
    bool dialog = false;
    std::optional<JsonValue> foreign;  // {name, raw} of a step from a Photoshop file
    friend bool operator==(const ActionStep&, const ActionStep&) = default;
};

struct Action {
    std::string name;
    std::vector<ActionStep> steps;
    friend bool operator==(const Action&, const Action&) = default;
};

}  // namespace orvane
