#pragma once
// The rotate-view tool: a drag turns the display about the view's centre (Shift in 15°
// steps), a double click puts it straight. The pixels never change.
#include "canvas/canvas_response.h"

namespace orvane {

class App;

// The angle in (−180, 180], to one decimal.
float normalised_view_angle(float degrees);

// Sets the angle on the active view, or on every view with "Rotate All Windows".
void set_view_rotation(App& app, float degrees);

void rotate_view_input(App& app, ViewPoint origin, const CanvasResponse& response);

}  // namespace orvane
