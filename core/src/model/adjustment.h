#pragma once
// The payload of an adjustment layer: the operation it runs on what lies below.
#include <string>

#include "model/param_map.h"
#include "pixels/rgb.h"

namespace orvane {

struct Adjustment {
    std::string op;  // operation id, e.g. "image.adjust.levels"
    ParamMap params;
    Rgb foreground;
    Rgb background;
    friend bool operator==(const Adjustment&, const Adjustment&) = default;
};

}  // namespace orvane
