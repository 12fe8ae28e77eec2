#pragma once
// A shape added as a new pixel layer, centred in the active document at a third of its
// smaller side, in the foreground colour: the Shapes panel's cells and its command.
#include <string>

#include "app/app.h"
#include "ui/shape_polygons.h"

namespace orvane {

// Nothing without a document or on one whose smaller side is 8 px or less; a failure
// goes to the message queue.
void add_custom_shape_layer(App& app, const std::string& name, const ui::ShapePolygons& polygons);

// "window.shapes.add.<n>": the built-in shape n (0 … 9, an optional "+"); any other rest
// does nothing.
void run_add_shape_command(App& app, const std::string& id);
// "window.shapes.preset.<i>": the shape preset at position i (all_shape_presets) under
// its own name; a position past the list does nothing.
void run_add_shape_preset_command(App& app, const std::string& id);

}  // namespace orvane
