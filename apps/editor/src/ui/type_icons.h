#pragma once
// The paragraph icons of the type bar and the Paragraph panel: four lines centred in a
// rectangle, in one caller-chosen colour.
#include <imgui.h>

#include <cstdint>

namespace orvane {

// Long, short, long, short; the short ones placed by the alignment (0 left, 1 centre, 2 right).
void paint_align_icon(ImDrawList& draw, ImVec2 min, ImVec2 max, uint8_t align, ImU32 colour);
// Three long lines and a last one set by the justification (1 left, 2 centre, 3 right, else full).
void paint_justify_icon(ImDrawList& draw, ImVec2 min, ImVec2 max, uint8_t justify, ImU32 colour);

}  // namespace orvane
