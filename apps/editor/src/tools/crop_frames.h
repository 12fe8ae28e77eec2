#pragma once
// The crop frames over the canvas: the crop box with its veil, thirds, handles and angle,
// the perspective crop's quadrilateral, and the veil they share.
#include <array>

#include "app/app.h"
#include "canvas/canvas_response.h"

struct ImDrawList;

namespace orvane {

// Darkens the painter's clip rectangle outside a screen quadrilateral with (0, 0, 0, 140):
// one triangle fan per edge, from the edge out to the rectangle's border along the rays
// from the quadrilateral's centre. Nothing when that centre lies outside the rectangle.
void shade_outside_quad(ImDrawList& painter, const std::array<ViewPoint, 4>& quad);

// The crop box while the crop tool is active and a box exists; else the perspective
// crop's quadrilateral while that tool is active and has one.
void draw_crop_frames(const App& app, const DocView& view, ImDrawList& painter, const CanvasRect& canvas);

}  // namespace orvane
