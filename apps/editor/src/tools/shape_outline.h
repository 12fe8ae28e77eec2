#pragma once
// The outline a triangle, polygon, line or custom-shape drag spans, as a named path of
// closed corner sub-paths in document pixels.
#include <cstdint>
#include <optional>
#include <string>

#include "app/shape_tool_options.h"
#include "model/vec_path.h"

namespace orvane {

// None when the drag is too small. `constrain` is Shift (a square box, a line at
// multiples of 45°), `from_centre` Alt (the start in the box's middle).
std::optional<VecPath> shape_outline_for_drag(const std::string& tool, const ShapeToolOptions& options, Point2f start,
                                              Point2f current, bool constrain, bool from_centre);

}  // namespace orvane
