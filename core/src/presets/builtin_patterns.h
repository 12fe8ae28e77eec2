#pragma once
// The 14 built-in patterns that seed an empty pattern library, drawn from formulas and
// value noise with fixed seeds, identical on every machine and run.
#include <vector>

#include "model/pattern_library.h"

namespace orvane {

// "Hexagons", 56 × 97: grey 0.9 cells with grey 0.5 lines along their borders.
Pattern hexagon_pattern();

// "Checkerboard", "Stripes", "Diagonal Lines", "Polka Dots", "Grid", "Bricks",
// "Hexagons", "Weave", "Canvas", "Paper", "Wood Grain", "Noise", "Clouds", "Bubbles".
std::vector<Pattern> default_patterns();

}  // namespace orvane
