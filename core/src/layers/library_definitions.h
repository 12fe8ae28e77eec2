#pragma once
// Define Pattern and Define Brush: a pattern from the visible picture and a sampled
// brush tip from the active layer, each appended to its process-wide library. Neither
// changes the document or records a history step.
#include <cstddef>
#include <string>

#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// The largest side of a pattern.
inline constexpr int32_t kMaxPatternSide = 4000;
// The largest side of a brush tip; larger areas are sampled down by a whole-pixel step.
inline constexpr int32_t kMaxBrushTipSide = 2500;

// The visible layers composited over the selection's bounds (the canvas without a
// selection), named `name` unless it is only white space ("Pattern <count + 1>").
// "selection is empty", "patterns can be at most 4000 × 4000 px", "pattern list
// unavailable". Returns the new pattern's position.
Result<size_t> define_pattern_from_selection(const EditSession& session, const std::string& name);

// A tip of (1 − luma) · alpha · selection from the active layer itself over the
// selection's bounds (else the layer's content bounds on the canvas), its longer side at
// most 2500 by nearest sampling; "no active layer", IsGroup, "nothing to define a brush
// from" for an empty area. Named "Sampled Brush <count + 1>" when `name` is blank.
Result<size_t> define_brush_from_layer(const EditSession& session, const std::string& name);

}  // namespace orvane
