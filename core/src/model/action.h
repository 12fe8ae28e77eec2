#pragma once
// A recorded action: named steps, each a command id, or an operation id with its
// parameters, played back in order. A step taken from a Photoshop actions file whose
// event has no command here keeps its bytes, to be written back unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/param_map.h"

namespace orvane {

// A Photoshop step kept as it stood in its file: its display name and its bytes.
struct ForeignStep {
    std::string name;
    std::vector<uint8_t> raw;
    friend bool operator==(const ForeignStep&, const ForeignStep&) = default;
};

struct ActionStep {
    std::string id;
    std::optional<ParamMap> params;  // present: an operation step
    bool enabled = true;
    bool dialog = false;
    std::optional<ForeignStep> foreign;
    friend bool operator==(const ActionStep&, const ActionStep&) = default;
};

struct Action {
    std::string name;
    std::vector<ActionStep> steps;
    friend bool operator==(const Action&, const Action&) = default;
};

}  // namespace orvane
