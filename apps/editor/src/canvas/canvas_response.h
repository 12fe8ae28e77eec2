#pragma once
// What the canvas widget and the pointer report in one frame, read once from the
// toolkit by the tool phase and handed to the gesture steps. Positions are screen
// points; none where the toolkit has none.
#include <optional>

#include "canvas/doc_view.h"

namespace orvane {

struct CanvasRect {
    ViewPoint min;  // the canvas origin
    ViewPoint max;
};

struct CanvasResponse {
    bool hovered = false;
    bool clicked = false;         // a primary release without a drag past the threshold
    bool double_clicked = false;
    bool drag_started = false;
    bool dragged = false;
    bool drag_stopped = false;
    bool pointer_down = false;    // a button held on the canvas
    std::optional<ViewPoint> interact_pos;  // while the canvas is being interacted with
    std::optional<ViewPoint> hover_pos;     // while the canvas is hovered
    std::optional<ViewPoint> latest_pointer;
    std::optional<ViewPoint> press_origin;
    bool middle_down = false;
    bool space_down = false;
    bool keyboard_focus_elsewhere = false;  // a text field or other widget has the keys
    bool shift = false, alt = false, ctrl = false;
    // The primary button went down on the canvas, or came up after a press there, in
    // this frame.
    bool primary_pressed = false;
    bool primary_released = false;
};

}  // namespace orvane
