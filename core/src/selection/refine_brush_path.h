#pragma once
// The path the Select and Mask refine brush paints: dabs evenly spaced along the pointer's
// track, a third of the radius apart (at least one pixel), ending on each new point.
#include <optional>
#include <vector>

#include "model/vec_path.h"
#include "selection/select_and_mask.h"

namespace orvane {

struct RefineBrushPath {
    std::vector<RefineStrokePoint> dabs;
    std::optional<Point2f> last_point;
    float size = 0.f;  // the brush diameter in document pixels
};

// Appends the dabs from the last point to (x, y), the last one on (x, y) and the previous
// point not repeated; the first point of a path gives one dab.
void extend_stroke_to(RefineBrushPath& path, float x, float y);

}  // namespace orvane
