#pragma once
// The colour routines of the colour field and hue strip: a four-colour quad, HSV to RGB
// and back, and float RGB to an opaque interface colour.
#include <imgui.h>

#include <array>

namespace orvane::ui {

// The rectangle as two triangles (0, 1, 2), (0, 2, 3) whose corners top-left, top-right,
// bottom-right, bottom-left carry the four colours, on the font atlas's white texel.
void push_color_quad(ImDrawList& mesh, ImVec2 min, ImVec2 max, const std::array<ImU32, 4>& corners);
// Hue in turns (its fractional part, a negative hue wrapped), saturation and value 0 … 1.
std::array<float, 3> hsv_to_rgb(float hue, float saturation, float value);
// Hue in turns 0 … 1 (0 for a grey), saturation (0 for black) and value.
std::array<float, 3> rgb_to_hsv(const std::array<float, 3>& rgb);
// Each channel clamped to 0 … 1, × 255 + 0.5, truncated; alpha 255.
ImU32 rgb_to_color32(float r, float g, float b);

}  // namespace orvane::ui
