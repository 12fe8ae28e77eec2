#pragma once
// The rectangles of named controls as the last frame drew them, for the state snapshot:
// a test finds a bar button or a panel field there instead of guessing its place.
#include <array>
#include <string>
#include <vector>

namespace orvane {

struct NamedControlRect {
    std::string name;
    std::array<float, 4> rect{};  // window pixels: x0, y0, x1, y1
};

// Forgets the last frame's rectangles: called as the workspace begins a frame.
void clear_control_rects();
// Notes the last item's rectangle under `name` for the frame being drawn.
void note_control_rect(std::string name);
// Notes a rectangle the frame drew without an item of its own (a region's visible edge).
void note_control_rect(std::string name, std::array<float, 4> rect);
// The rectangles noted since the frame began.
std::vector<NamedControlRect> control_rects();

}  // namespace orvane
