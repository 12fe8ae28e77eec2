#pragma once
// The first line of the Layers controls: the kind box and five toggle buttons that set
// the App's layer kind filter (0 none, else the row kind listed alone and flat).
#include <cstdint>

namespace orvane {

void draw_layer_kind_filter(uint8_t& layer_filter);

}  // namespace orvane
