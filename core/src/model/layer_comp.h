#pragma once
// A layer comp: a named snapshot of which layers are visible and which styles they carry.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/layer_style.h"
#include "base/layer_id.h"

namespace orvane {

struct LayerComp {
    std::string name;
    std::vector<std::pair<LayerId, bool>> visible;
    std::vector<std::pair<LayerId, std::optional<LayerStyle>>> styles;
};

}  // namespace orvane
