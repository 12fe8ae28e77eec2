#pragma once
// The canvas widget's response, read from the toolkit once per frame right after the
// widget was submitted (it is then the last item).
#include "canvas/canvas_response.h"

namespace orvane {

// `dragging` carries the widget's drag from one frame to the next: a drag starts when
// the primary (or middle) button held on the widget moves past the toolkit's threshold
// and stops when it comes up; a release without such a drag is a click.
CanvasResponse read_canvas_response(bool& dragging);

}  // namespace orvane
