#pragma once
// The Swatches tab's list: the recent colours on top, then the swatch sets filtered by the
// search, each under a header that folds it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/swatch_sets.h"

namespace orvane {

struct PickedSwatch {
    std::string hex;
    bool removable = false;  // the swatch is one of the recent or custom swatches
};

struct SwatchListClick {
    std::optional<std::string> set;  // the stored name of a set whose header was clicked
    std::optional<PickedSwatch> swatch;
};

// The codes of a set the search shows: all of them when the set's translated or stored
// name holds the search, else those whose lower-cased code holds it.
std::vector<std::string> visible_swatches(const SwatchSet& set, std::string_view search);

// Draws the list in the current area; `search` is already trimmed and lower-cased.
SwatchListClick draw_recent_colors(std::string_view search, const std::vector<std::string>& recent,
                                   const std::vector<std::string>& collapsed, const std::vector<SwatchSet>& sets);

}  // namespace orvane
