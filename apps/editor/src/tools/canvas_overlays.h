#pragma once
// The canvas overlays phase: everything drawn over the document pixels each frame (the
// selection's marching ants, the preview of the drag under way, the polygon lasso being
// clicked, the brush ring). It changes nothing but the view's selection-outline cache
// and the wish for another frame while the ants move.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/app.h"
#include "base/rect.h"
#include "canvas/canvas_response.h"
#include "canvas/view_geometry.h"

struct ImDrawList;

namespace orvane {

// One line segment of the overlays, screen points, width 1.
struct OverlaySegment {
    ViewPoint a, b;
    uint32_t color;  // the toolkit's packed RGBA
};

// A document point on the screen through the view (zoom, pan, rotation, flip), for every
// overlay of the canvas.
ViewPoint overlay_point_on_screen(const DocView& view, const CanvasRect& canvas, ViewPoint point);

// The black dashes (4 points on, 4 off) of the screen segment a → b, their rhythm tied
// to x0 + y0 so that neighbouring segments line up; nothing for a segment under half a
// point.
void push_dashed_line(std::vector<OverlaySegment>& out, float x0, float y0, float x1, float y1, float phase);

// The marching ants at `clock` seconds: they move a whole point at a time, 8 points a
// second, so every frame within a step draws the same picture (and the window repaints
// nothing for it); `next_in` is the time to the next step, a little past it.
struct AntStep {
    float phase = 0.f;     // 0 … 7 points along x + y
    double next_in = 0.0;  // seconds
};
AntStep ant_step_at(double clock);

// The white line and black dashes of a screen polyline, the dashes' rhythm carried along
// its length from its first point, so that they march along it as the phase grows.
void push_dashed_chain(std::vector<OverlaySegment>& out, const std::vector<ViewPoint>& points, float phase);

// Above this many lines to draw the ants are not drawn at all; below one screen pixel
// per document pixel that counts the lines of the thinned outline, of up to so many
// traced segments.
inline constexpr size_t kMaxAntSegments = 60000;
inline constexpr size_t kMostAntSegmentsToThin = 250000;

void draw_canvas_overlays(App& app, ImDrawList& painter, const CanvasRect& canvas, const CanvasResponse& response);

}  // namespace orvane
