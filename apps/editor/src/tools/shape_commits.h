#pragma once
// The shape tools' drags (rectangle, ellipse, line, polygon, triangle, custom shape).
#include "base/result.h"
#include "canvas/tool_drag.h"

namespace orvane {

class App;

// A drag without width or height does nothing. Drawn shapes become layers only once
// the shape layers exist; until then the drag answers that they are not available.
Status commit_basic_shape_drag(App& app, const drag::BasicShape& drag, ViewPoint end, ModifierFlags mods);
Status commit_shape_drag(App& app, const drag::Shape& drag, ViewPoint end, ModifierFlags mods);

}  // namespace orvane
