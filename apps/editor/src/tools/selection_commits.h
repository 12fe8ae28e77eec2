#pragma once
// Selections made by the marquee, lasso and quick-selection drags, and the polygonal
// lasso's commit: each a mask meeting the selection by mode as one history step.
#include <cstdint>
#include <vector>

#include "base/result.h"
#include "canvas/tool_drag.h"

namespace orvane {

class App;

// The marquee at its release: Shift squares and Alt centres only a Replace drag (in the
// other modes they chose the mode at the press). A drag without width or height
// deselects in Replace mode and changes nothing otherwise.
Status commit_marquee_drag(App& app, const drag::Marquee& drag, ViewPoint end, ModifierFlags mods);

// The freehand or magnetic lasso at its release (the release point closes the outline).
Status commit_lasso_drag(App& app, drag::Lasso drag, ViewPoint end);

// The outline (non-zero winding, anti-aliased, feathered by the Feather option) meeting
// the active view's selection by mode; 2 points or fewer change nothing.
Status commit_lasso_selection(App& app, const std::vector<ViewPoint>& points, SelectionMode mode);

// One quick-selection dab at the whole pixel; `finish` records the stroke as one step.
// Errors are queued; the view is not marked changed (no pixel changed).
void run_quick_selection_step(App& app, int32_t x, int32_t y, bool subtract, bool finish);

}  // namespace orvane
