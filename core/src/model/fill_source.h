#pragma once
// The payload of a fill layer: what its pixels are rendered from.
#include <optional>
#include <string>

#include "model/gradient.h"
#include "model/param_map.h"
#include "pixels/rgb.h"

namespace orvane {

struct FillSource {
    std::string kind;     // "solid", "gradient", "pattern" (compared exactly)
    std::string pattern;  // a pattern library name, or empty
    std::optional<Gradient> gradient;
    ParamMap params;
    Rgb background;
    Rgb foreground;
    Rgb color;

    // A plain deep copy; nothing is shared.
    FillSource clone() const { return *this; }
    friend bool operator==(const FillSource&, const FillSource&) = default;
};

}  // namespace orvane
