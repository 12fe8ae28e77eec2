#include "dialogs/control_outlines.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <vector>

#include "dialogs/dialog_look.h"
#include "../../toolkit_hooks/toolkit_items.h"

namespace orvane {

namespace {

namespace look = dialog_look;

// The toolkit's packed colour of an opaque 0xRRGGBB, alpha bits cleared.
ImU32 packed_rgb(uint32_t hex) { return IM_COL32(hex >> 16 & 0xFF, hex >> 8 & 0xFF, hex & 0xFF, 0); }

constexpr ImU32 kRgbMask = IM_COL32(0xFF, 0xFF, 0xFF, 0);

// A vertex of the outline the toolkit strokes along the frame's edge lies within this
// distance of the edge: its thin lines are quads 1.5 px either side of a line half a pixel
// inside the edge (their edges come from the atlas's line texture).
constexpr float kEdgeBand = 2.5f;

bool on_frame_edge(const ImRect& r, ImVec2 p) {
    const bool inside_outer = p.x >= r.Min.x - kEdgeBand && p.x <= r.Max.x + kEdgeBand && p.y >= r.Min.y - kEdgeBand &&
                              p.y <= r.Max.y + kEdgeBand;
    const bool inside_inner = p.x > r.Min.x + kEdgeBand && p.x < r.Max.x - kEdgeBand && p.y > r.Min.y + kEdgeBand &&
                              p.y < r.Max.y - kEdgeBand;
    return inside_outer && !inside_inner;
}

// Gives the outline the item drew (the rest colour's vertices on its frame's edge, between
// its first vertex and the next item's in the same window) the colour `to`.
void recolour_outline(const std::vector<ui::ToolkitItem>& items, size_t at, uint32_t to) {
    const ui::ToolkitItem& item = items[at];
    ImDrawList& draw = *item.window->DrawList;
    int end = draw.VtxBuffer.Size;
    for (size_t k = at + 1; k < items.size(); ++k)
        if (items[k].window == item.window) {
            end = items[k].first_vertex;
            break;
        }
    const ImU32 from = packed_rgb(look::kControlOutline), into = packed_rgb(to), fill = packed_rgb(look::kControlFill);
    const int first = std::max(item.first_vertex, 0);
    end = std::min(end, draw.VtxBuffer.Size);
    // Only a standard control: one that filled its frame in the controls' fill (a row
    // painted by hand in the rest colour is no outline).
    bool framed = false;
    for (int v = first; v < end && !framed; ++v) framed = (draw.VtxBuffer[v].col & kRgbMask) == fill;
    if (!framed) return;
    for (int v = first; v < end; ++v) {
        ImDrawVert& vertex = draw.VtxBuffer[v];
        if ((vertex.col & kRgbMask) == from && on_frame_edge(item.frame, vertex.pos))
            vertex.col = (vertex.col & ~kRgbMask) | into;
    }
}

}  // namespace

ControlOutlines::ControlOutlines() {
    ImGuiContext& g = *GImGui;
    was_recording_ = g.TestEngineHookItems;
    first_ = ui::recorded_toolkit_items().size();
    g.TestEngineHookItems = true;
}

ControlOutlines::~ControlOutlines() {
    ImGuiContext& g = *GImGui;
    std::vector<ui::ToolkitItem>& items = ui::recorded_toolkit_items();
    // A text field holds the keyboard while it is the active item; a control is hovered
    // when the pointer rests on it without pressing it.
    const ImGuiID focused = g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId ? g.ActiveId : 0;
    const ImGuiID hovered = g.HoveredId != 0 && g.HoveredId != g.ActiveId ? g.HoveredId : 0;
    for (size_t k = first_; k < items.size(); ++k) {
        if (focused && items[k].id == focused) recolour_outline(items, k, look::kFocusOutline);
        else if (hovered && items[k].id == hovered) recolour_outline(items, k, look::kControlOutlineHovered);
    }
    g.TestEngineHookItems = was_recording_;
    if (!was_recording_) items.resize(first_);
}

}  // namespace orvane
