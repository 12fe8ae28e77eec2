#pragma once
// The text field of a running type edit, drawn over the text's place on the canvas in
// the on-screen size, with the box of box text and its overflow mark.
#include "canvas/canvas_response.h"

namespace orvane {

class App;

// Draws the field for the active view's edit; commits the edit when it belongs to
// another view, when Ctrl+Enter or Escape is pressed, or when the field lost the keys
// other than to a press on the canvas (the type tool commits on its release).
void draw_type_editor(App& app, const CanvasRect& canvas, const CanvasResponse& response);

}  // namespace orvane
