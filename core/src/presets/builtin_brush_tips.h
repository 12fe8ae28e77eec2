#pragma once
// The 16 built-in brush tips, 96 × 96 each, drawn from formulas, value noise and four
// fixed random point lists, identical on every machine and run.
#include <vector>

#include "layers/brush_library.h"

namespace orvane {

inline constexpr uint32_t kBuiltinTipSize = 96;

// "Soft Round", "Chalk", "Charcoal", "Spatter", "Stipple", "Dry Brush", "Rough Round",
// "Sponge", "Grass", "Leaf", "Star", "Ink Splash", "Hatching", "Calligraphic", "Square",
// "Smoke".
std::vector<SampledBrush> default_brush_tips();

// Seeds an empty brush library with the built-in tips and, independently, an empty
// pattern library with the built-in patterns; a library holding anything is left alone.
void ensure_brush_library();

}  // namespace orvane
