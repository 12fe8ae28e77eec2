#include "tools/tool_entry_points.h"

#include "app/app.h"

namespace orvane {

bool type_edit_open(const App&) { return false; }

void restore_document_notes(App&) {}

void pen_tool_input(App&, const CanvasRect&, const CanvasResponse&, const std::string&) {}
void crop_tool_input(App&, ViewPoint, const CanvasResponse&) {}
void note_tool_input(App&, ViewPoint, const CanvasResponse&) {}
void perspective_crop_input(App&, ViewPoint, const CanvasResponse&) {}
void color_sampler_input(App&, ViewPoint, const CanvasResponse&) {}
void measure_tool_input(App&, const CanvasRect&, const CanvasResponse&, const std::string&) {}
void type_tool_input(App&, const CanvasRect&, const CanvasResponse&, const std::string&) {}

}  // namespace orvane
