#pragma once
// The glyphs of the window's own title-bar buttons: 10 × 10 points around the
// rectangle's centre, stroke 1, never scaled.
#include <imgui.h>

#include <cstdint>

namespace orvane::ui {

enum CaptionButtonKind : uint8_t { kCaptionMinimise = 0, kCaptionMaximise = 1, kCaptionClose = 2 };

// Kind 0 minimise, 1 maximise (restore while `maximised`), any other value close.
void draw_caption_button_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, uint8_t kind, bool maximised, ImU32 colour);

}  // namespace orvane::ui
