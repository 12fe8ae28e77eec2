#pragma once
// A line through exactly the given points. The toolkit's AddLine moves both ends by half a
// point, so a line already placed on a pixel centre (floor + 0.5) lands on a pixel boundary
// and blurs over two columns; overlays and rulers that place their own ends draw with this.
#include <imgui.h>

namespace orvane::ui {

inline void add_exact_line(ImDrawList& dl, ImVec2 a, ImVec2 b, ImU32 colour, float width) {
    dl.PathLineTo(a);
    dl.PathLineTo(b);
    dl.PathStroke(colour, ImDrawFlags_None, width);
}

}  // namespace orvane::ui
