#pragma once
// The canvas's own input: the wheel (zoom about the pointer, pan) and the Alt +
// right-drag gesture that resizes the brush and changes its hardness.
#include <string>

#include "canvas/doc_view.h"

namespace orvane {

// Points one wheel notch scrolls: the toolkit reports notches, the canvas pans in points.
inline constexpr float kWheelNotchPoints = 50.f;

struct WheelInput {
    ViewPoint anchor;          // pointer relative to the canvas minimum (or its centre)
    ViewPoint delta;           // scroll in points (x, y)
    float zoom_factor = 1.f;   // a pinch or zoom gesture of the frame
    bool alt = false;
    bool shift = false;
};

// Zooms (a gesture, or Alt + wheel by the preset steps) about the anchor, or pans:
// Shift moves along x by both deltas, else the pan moves by the delta.
void apply_canvas_wheel(DocView& view, const WheelInput& input);

// The tools whose size the gesture changes.
bool tool_has_brush_size(const std::string& tool);

struct BrushResize {
    bool active = false;
    ViewPoint start;
    float start_size = 0.f;
    float start_hardness = 0.f;
};

struct BrushSizeAndHardness {
    float size;
    float hardness;
};

// The brush while the gesture is at `pointer`: 2 document pixels of size per point
// dragged right, hardness down by 1 per 200 points dragged down (the pencil keeps it).
BrushSizeAndHardness brush_resize_at(const BrushResize& gesture, ViewPoint pointer, float zoom, float pixels_per_point,
                                     bool pencil);

}  // namespace orvane
