#pragma once
// The outline a triangle, polygon, line or custom-shape drag spans, as a named path of
// closed corner sub-paths in document pixels.
#include <cstdint>
#include <optional>
#include <string>

#include "model/vec_path.h"

namespace orvane {

// The shape tools' options (the options bar's row edits them once it lands).
struct ShapeToolOptions {
    uint64_t custom_shape_index = 0;
    uint32_t sides = 5;
    float star_ratio = 0.5f;
    float line_weight = 2.f;
    bool star = false;
    bool arrowhead_start = false;
    bool arrowhead_end = false;
};

// None when the drag is too small. `constrain` is Shift (a square box, a line at
// multiples of 45°), `from_centre` Alt (the start in the box's middle).
std::optional<VecPath> shape_outline_for_drag(const std::string& tool, const ShapeToolOptions& options, Point2f start,
                                              Point2f current, bool constrain, bool from_centre);

}  // namespace orvane
