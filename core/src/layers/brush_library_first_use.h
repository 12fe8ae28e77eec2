#pragma once
// The brush library's first brushes made when it is first used rather than at start-up:
// drawing the built-in tips would hold up a start-up that never paints.
#include <functional>
#include <vector>

#include "model/sampled_brush.h"

namespace orvane {

// When the library is empty, `make` gives the brushes it starts with, made at its first
// use: every call of brush_library.h sees the library as if they had been added here. A
// library holding brushes, or one already waiting for its first brushes, is left alone.
void fill_empty_brush_library_on_first_use(std::function<std::vector<SampledBrush>()> make);

}  // namespace orvane
