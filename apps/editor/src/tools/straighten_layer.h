#pragma once
// Straighten Layer: the target layers turned so that the ruler line runs level (or
// upright, for a line steeper than 45°), recorded as one "Free Transform".
#include <optional>

#include "canvas/doc_view.h"

namespace orvane {

class App;

// The clockwise turn in degrees that brings the line from `start` to `end` level, or
// upright when it is steeper than 45°.
float straightening_rotation(ViewPoint start, ViewPoint end);

// Needs an active view with a ruler line; otherwise nothing happens. The line goes once
// the turn is recorded; an error is shown and keeps it.
void straighten_layer_by_ruler(App& app);

}  // namespace orvane
