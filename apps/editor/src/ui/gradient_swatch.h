#pragma once
// A gradient's preview over a checkerboard, and the conversion of a float colour into
// the toolkit's display colour that the previews and the stops' markers use.
#include <imgui.h>

#include <cstdint>

#include "model/gradient.h"

namespace orvane::ui {

// Each channel to a byte (above 1: 255; else max(v, 0) × 255 + 0.5, truncated), as the
// toolkit's straight colour; alpha 0 gives the transparent colour, all bytes 0.
ImU32 rgba_to_display_color(float r, float g, float b, float a);

// The rectangle filled #999999 with 6-px #D9D9D9 checks, then the gradient sampled in
// 2 … 256 steps across it (one a pixel), each step a little wider to hide the seams.
void paint_gradient_swatch(ImDrawList& painter, ImVec2 min, ImVec2 max, const Gradient& gradient,
                           const Rgb& foreground, const Rgb& background, int32_t method);

}  // namespace orvane::ui
