#pragma once
// The Gradient Editor's stops bar: the gradient's preview with the opacity stops above
// and the colour stops below it, the mid-point handles beside the selected stop; a press
// selects or adds, a drag moves, a stop dragged away goes when the drag ends.
#include "dialogs/gradient_editor_state.h"

namespace orvane {

// A 60-px widget `width` wide (the body's) at the cursor; reads this frame's pointer.
void draw_gradient_stops_bar(GradientEditorState& state, float width);

}  // namespace orvane
