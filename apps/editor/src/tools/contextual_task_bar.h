#pragma once
// The contextual task bar: a small floating row over the canvas offering the next steps
// for the whole image, the selection or the crop box. It follows the content 14 points
// under its bounds until its grip is dragged (then it is pinned to the canvas), and its
// buttons only queue command ids.
#include <array>
#include <optional>

#include "app/app.h"
#include "canvas/canvas_response.h"

namespace orvane {

// What the bar shows this frame for the application's state (hidden while a transform,
// warp, type edit, Liquify or canvas drag runs, on the home screen, for the type, hand,
// zoom and perspective crop tools, and for the crop tool without a box).
TaskBarMode task_bar_mode_for(const App& app);

// The top left corner of a bar of `size` in the canvas `c`: at the pin (points from the
// canvas's corner) or centred 14 points under the four screen points, then kept 8 points
// inside the canvas (the lower bound winning when it is too small) and rounded.
ViewPoint task_bar_position(const CanvasRect& c, std::array<float, 2> size, const std::optional<std::array<float, 2>>& pin,
                            const std::array<ViewPoint, 4>& corners);

// Draws the bar for one frame over the active view's canvas and sets `App::task_bar`.
void draw_contextual_task_bar(App& app, const CanvasRect& canvas);

}  // namespace orvane
