#pragma once
// The square handles of the canvas frames (crop, warp, free transform, path anchors): a
// filled square of half side `half` round `centre`, then its outline of `width`, either
// centred on the square's edge or lying just inside it.
#include <imgui.h>

namespace orvane {

enum class HandleEdge { Centred, Inside };

void draw_handle_square(ImDrawList& dl, ImVec2 centre, float half, ImU32 fill, ImU32 edge, float width, HandleEdge where);

}  // namespace orvane
