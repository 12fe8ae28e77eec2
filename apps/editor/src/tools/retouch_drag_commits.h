#pragma once
// The releases of the retouch drags: a patch or content-aware move of the selected
// pixels, and a remove or spot-healing stroke filled from its surroundings.
#include <span>

#include "base/result.h"
#include "canvas/tool_drag.h"

namespace orvane {

class App;

// Moves by the whole-pixel offset from the press; (0, 0) does nothing.
Status commit_selected_pixels_move(App& app, const drag::MoveSelectedPixels& drag, ViewPoint end);

// The stroke's points with the release point, filled by content under the tool's label.
Status commit_heal_stroke(App& app, drag::HealStroke drag, ViewPoint end);

// One content-aware stroke of the brush size along the points: "Remove Tool" when
// `remove`, else "Spot Healing Brush" (also the click of those tools).
Status heal_by_content(App& app, std::span<const ViewPoint> points, bool remove);

}  // namespace orvane
