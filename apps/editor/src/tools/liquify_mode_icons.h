#pragma once
// The icons of Liquify's seven modes on the options bar, drawn as vector lines centred in
// their buttons.
#include <cstdint>

struct ImDrawList;
struct ImVec2;

namespace orvane {

// Mode 0 Forward Warp … 6 Thaw Mask; another mode draws nothing.
void draw_liquify_mode_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, uint32_t mode, uint32_t colour);

}  // namespace orvane
