#pragma once
// The rulers along the canvas's top and left edges: ticks and labels in document pixels
// from the view's zoom and pan (its turn and mirror are not followed), the pointer's
// marker and the corner square where the two bands meet.
#include <optional>

#include "canvas/canvas_response.h"

struct ImDrawList;

namespace orvane {

// Width of each ruler band and side of the corner square, in points.
inline constexpr float kRulerBand = 16.f;

void draw_rulers(const DocView& view, ImDrawList& painter, const CanvasRect& canvas,
                 const std::optional<ViewPoint>& pointer);

}  // namespace orvane
