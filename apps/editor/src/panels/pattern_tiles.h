#pragma once
// The Patterns tab's grid: a 44 × 44 tile per pattern, its picture made once per run.
#include <vector>

#include "model/pattern_library.h"

namespace orvane {

class App;

// A copy of the whole pattern library (empty when it is unusable).
std::vector<Pattern> pattern_library_snapshot();
// The pattern into side × side premultiplied RGBA, nearest neighbour: its larger side
// spans the square and the smaller side repeats.
std::vector<uint8_t> pattern_thumbnail_image(const Pattern& pattern, uint32_t side);
// The tiles 4 px apart in a wrapped run; each shows its name as the tooltip.
void draw_pattern_grid(App& app, const std::vector<Pattern>& patterns);

}  // namespace orvane
