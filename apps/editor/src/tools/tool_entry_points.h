#pragma once
// The canvas inputs of the tools that keep their own gestures (warp and free transform,
// pens, type, crop, samplers, liquify) and the checks the tool phase routes by. Each is
// called where the phase hands it the pointer; until its tool lands it takes nothing and
// changes nothing. The warp, the free transform, Liquify and the crop are defined beside
// their sessions (warp_session, free_transform_session, liquify_session, crop_tool); the
// note, ruler and count tools have their own files (note_tool, measure_tools).
#include <string>

#include "canvas/canvas_response.h"

namespace orvane {

class App;

// A type edit is open on the canvas (the guide step then stays out of the way).
bool type_edit_open(const App& app);
// A liquify edit is open (its brush then takes the pointer).
bool liquify_edit_open(const App& app);
// A warp or a free transform is running; its input runs only while it is.
bool warp_running(const App& app);
bool free_transform_running(const App& app);

void warp_tool_input(App& app, const CanvasRect& canvas, const CanvasResponse& response);
void free_transform_input(App& app, const CanvasRect& canvas, const CanvasResponse& response);
void pen_tool_input(App& app, const CanvasRect& canvas, const CanvasResponse& response, const std::string& tool);
void crop_tool_input(App& app, ViewPoint origin, const CanvasResponse& response);
void perspective_crop_input(App& app, ViewPoint origin, const CanvasResponse& response);
void color_sampler_input(App& app, ViewPoint origin, const CanvasResponse& response);
void type_tool_input(App& app, const CanvasRect& canvas, const CanvasResponse& response, const std::string& tool);
void liquify_brush_input(App& app, const CanvasRect& canvas, const CanvasResponse& response);

}  // namespace orvane
