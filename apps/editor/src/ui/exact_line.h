#pragma once
// A line through exactly the given points. The toolkit's AddLine moves both ends by half a
// point, so a line already placed on a pixel centre (floor + 0.5) lands on a pixel boundary
// and blurs over two columns; overlays and rulers that place their own ends draw with this,
// and outlines whose stroke is placed by its centre line.
#include <imgui.h>

namespace orvane::ui {

inline void add_exact_line(ImDrawList& dl, ImVec2 a, ImVec2 b, ImU32 colour, float width) {
    dl.PathLineTo(a);
    dl.PathLineTo(b);
    dl.PathStroke(colour, ImDrawFlags_None, width);
}

// A rectangle's outline stroked on exactly its corners (AddRect moves them half a point in).
inline void add_exact_rect(ImDrawList& dl, ImVec2 min, ImVec2 max, ImU32 colour, float width) {
    dl.PathRect(min, max);
    dl.PathStroke(colour, ImDrawFlags_Closed, width);
}

}  // namespace orvane::ui
