#include "ui/control_states.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "../../toolkit_hooks/toolkit_items.h"

namespace orvane::ui {

namespace {

enum class State { Rest, Hovered, Pressed, Open, Focused };

uint32_t rgb_of(ImU32 c) {
    return ((c >> IM_COL32_R_SHIFT) & 0xFF) << 16 | ((c >> IM_COL32_G_SHIFT) & 0xFF) << 8 | ((c >> IM_COL32_B_SHIFT) & 0xFF);
}
uint32_t alpha_of(ImU32 c) { return (c >> IM_COL32_A_SHIFT) & 0xFF; }
void set_rgb(ImDrawVert& v, uint32_t hex) {
    v.col = (v.col & IM_COL32_A_MASK) | IM_COL32(hex >> 16 & 0xFF, hex >> 8 & 0xFF, hex & 0xFF, 0);
}
void hide(ImDrawVert& v) { v.col &= ~IM_COL32_A_MASK; }

bool is_fill(const ControlLook& look, ImU32 c) {
    if (alpha_of(c) == 0) return false;
    const uint32_t rgb = rgb_of(c);
    return std::find(std::begin(look.fills), std::end(look.fills), rgb) != std::end(look.fills);
}

State state_of(const ImGuiContext& g, ImGuiID id, const ImGuiWindow* field_child) {
    if (g.ActiveId == id && g.InputTextState.ID == id) return State::Focused;
    const ImGuiID list = ImHashStr("##ComboPopup", 0, id);
    for (const ImGuiPopupData& p : g.OpenPopupStack)
        if (p.PopupId == list) return State::Open;
    if (g.ActiveId == id) return State::Pressed;
    if (g.HoveredId == id || (field_child && g.HoveredWindow == field_child)) return State::Hovered;
    return State::Rest;
}

uint32_t outline_of(const ControlLook& look, State s) {
    switch (s) {
        case State::Hovered: return look.outline_hovered;
        case State::Pressed: return look.outline_pressed;
        case State::Open: return look.outline_open;
        case State::Focused: return look.outline_focused;
        case State::Rest: break;
    }
    return look.outline_rest;
}

uint32_t foreground_of(const ControlLook& look, State s) {
    switch (s) {
        case State::Hovered: return look.fore_hovered;
        case State::Pressed:
        case State::Focused: return look.fore_pressed;
        case State::Open: return look.fore_open;
        case State::Rest: break;
    }
    return look.fore_rest;
}

// A vertex of an outline stroked along a rectangle's edge lies within this distance of it:
// thin lines are quads 1.5 px either side of a line half a pixel inside the edge.
constexpr float kEdgeBand = 2.5f;

bool on_edge(const ImRect& r, ImVec2 p) {
    const bool inside_outer = p.x >= r.Min.x - kEdgeBand && p.x <= r.Max.x + kEdgeBand && p.y >= r.Min.y - kEdgeBand &&
                              p.y <= r.Max.y + kEdgeBand;
    const bool inside_inner = p.x > r.Min.x + kEdgeBand && p.x < r.Max.x - kEdgeBand && p.y > r.Min.y + kEdgeBand &&
                              p.y < r.Max.y - kEdgeBand;
    return inside_outer && !inside_inner;
}

// The toolkit strokes a framed item's shadow (the mark) and then its outline with the same
// path: the outline is the run of as many vertices right after the mark's. Returns the
// end of the outline.
int outline_after_mark(const ImDrawList& draw, int mark, int end) {
    int b = mark;
    while (b < end && rgb_of(draw.VtxBuffer[b].col) == kFrameMarkRgb) ++b;
    return std::min(b + (b - mark), draw.VtxBuffer.Size);
}

uint32_t fill_of(const ControlLook& look, State s) {
    switch (s) {
        case State::Hovered: return look.fill_hovered;
        case State::Pressed: return look.fill_pressed;
        case State::Open: return look.fill_open;
        case State::Focused: return look.fill_field;
        case State::Rest: break;
    }
    return look.fill_rest;
}

bool is_white(const ImGuiContext& g, const ImDrawVert& v) {
    const ImVec2 white = g.DrawListSharedData.TexUvWhitePixel;
    return v.uv.x == white.x && v.uv.y == white.y;
}

// Back to the alpha it had before the toolkit faded it for a disabled item.
void unfade(const ImGuiContext& g, ImDrawVert& v) {
    const uint32_t a = alpha_of(v.col);
    if (a == 0) return;
    const float faded = g.Style.DisabledAlpha > 0.f ? g.Style.DisabledAlpha : 1.f;
    const uint32_t full = std::min<uint32_t>(255, uint32_t(float(a) / faded + 0.5f));
    v.col = (v.col & ~IM_COL32_A_MASK) | (ImU32(full) << IM_COL32_A_SHIFT);
}

uint32_t rgb_of(const ImVec4& c) { return rgb_of(ImGui::ColorConvertFloat4ToU32(c)); }

// The fill the toolkit drew before the frame's outline, inside the frame. A field typed
// into (text or number field) takes the look's field fill in every state; a slider, combo
// box, check box or radio button the fill of its state wherever the toolkit's differs (its
// frames at rest are handed the sunken fill, a held or open combo the hovered one); a button
// keeps the toolkit's button colours, which are the state fills already. An item drawn
// over a frame fill of the caller's own keeps it; a disabled one (`off`) is the look's.
// `frame` is the item's frame grown by a pixel.
void paint_fill(const ImGuiContext& g, const ToolkitItem& item, const ControlLook& look, const ImRect& frame,
                State state, bool off, bool arrowed, int first, int outline_begin, int outline_end, int end) {
    ImDrawList& draw = *item.window->DrawList;
    std::vector<int> fills;
    bool sunken = false;
    for (int v = first; v < outline_begin; ++v) {
        const ImDrawVert& vertex = draw.VtxBuffer[v];
        if (!frame.Contains(vertex.pos) || !is_white(g, vertex) || !is_fill(look, vertex.col)) continue;
        fills.push_back(v);
        sunken = sunken || rgb_of(vertex.col) == look.fills[kFrameFill];
    }
    uint32_t to = 0;
    if (off) {
        to = look.fill_off;
    } else {
        if (rgb_of(item.frame_bg) != look.fills[kFrameFill]) return;
        // A slider draws its grab, a shape, after the outline; a field only its text.
        bool grab = false;
        for (int v = outline_end; v < end && !grab; ++v) {
            const ImDrawVert& vertex = draw.VtxBuffer[v];
            grab = frame.Contains(vertex.pos) && is_white(g, vertex) && alpha_of(vertex.col) != 0;
        }
        const bool inputable = (item.flags & ImGuiItemFlags_Inputable) != 0;
        if (inputable && (state == State::Focused || !grab)) to = look.fill_field;
        else if (state == State::Open || arrowed || sunken) to = fill_of(look, state);
        else return;
    }
    for (int v : fills) set_rgb(draw.VtxBuffer[v], to);
}

// Paints one item's outline, fill and foreground by its state; `end` is where its drawing stops.
void paint_item(const ImGuiContext& g, const ToolkitItem& item, int end) {
    const ControlLook& look = item.look ? *static_cast<const ControlLook*>(item.look) : kHouseControlLook;
    ImDrawList& draw = *item.window->DrawList;
    end = std::min(end, draw.VtxBuffer.Size);
    const int first = std::max(item.first_vertex, 0);
    // The outlines the item stroked (the vertices after each mark), and whether the frame
    // before each was filled in the look's fills: only then is it a standard control.
    struct Outline {
        int mark, begin, end;
        bool control;
    };
    std::vector<Outline> outlines;
    bool filled = false;
    for (int v = first; v < end; ++v) {
        if (rgb_of(draw.VtxBuffer[v].col) != kFrameMarkRgb) {
            filled = filled || is_fill(look, draw.VtxBuffer[v].col);
            continue;
        }
        int b = v;
        while (b < end && rgb_of(draw.VtxBuffer[b].col) == kFrameMarkRgb) ++b;
        outlines.push_back({v, b, outline_after_mark(draw, v, end), filled});
        filled = false;
        v = outlines.back().end - 1;
    }
    if (outlines.empty()) return;
    const State state = state_of(g, item.id, nullptr);
    const bool control = std::any_of(outlines.begin(), outlines.end(), [](const Outline& o) { return o.control; });
    // A disabled control in the not-interactive colours, opaque.
    const bool off = control && look.not_interactive && (item.flags & ImGuiItemFlags_Disabled) != 0;
    ImRect frame = item.frame;
    frame.Expand(1.f);
    const bool field = (item.flags & ImGuiItemFlags_Inputable) != 0;
    bool arrowed = false;
    if (control) {
        // The tick and the dot inside the frame, and the combo's arrow (a shape,
        // not a glyph, in the text colour in the frame's right square; a text field's
        // caret is no arrow). The outlines themselves are left to the loop below.
        const uint32_t fore = off ? look.fore_off : foreground_of(look, state);
        const float square = item.frame.GetHeight();
        size_t next = 0;
        for (int v = first; v < end; ++v) {
            while (next < outlines.size() && v >= outlines[next].end) ++next;
            if (next < outlines.size() && v >= outlines[next].mark) {
                v = outlines[next].end - 1;
                continue;
            }
            ImDrawVert& vertex = draw.VtxBuffer[v];
            if (!frame.Contains(vertex.pos)) continue;
            const uint32_t rgb = rgb_of(vertex.col);
            const bool mark = std::find(std::begin(look.marks), std::end(look.marks), rgb) != std::end(look.marks);
            const bool arrow =
                !field && rgb == look.text && is_white(g, vertex) && vertex.pos.x >= item.frame.Max.x - square - 0.5f;
            arrowed = arrowed || arrow;
            if (off) {
                unfade(g, vertex);
                // The label and value texts too: the not-interactive foreground.
                if (mark || arrow || !is_white(g, vertex)) set_rgb(vertex, fore);
            } else if (mark || arrow) {
                set_rgb(vertex, fore);
            }
        }
        paint_fill(g, item, look, frame, state, off, arrowed, first, outlines.front().mark, outlines.front().end, end);
    }
    for (const Outline& o : outlines) {
        for (int m = o.mark; m < o.begin; ++m) hide(draw.VtxBuffer[m]);
        for (int v = o.begin; v < o.end; ++v) {
            if (o.control) {
                set_rgb(draw.VtxBuffer[v], off ? look.outline_off : outline_of(look, state));
                if (off) unfade(g, draw.VtxBuffer[v]);
            } else if (!look.keep_other_outlines) {
                hide(draw.VtxBuffer[v]);
            }
        }
    }
}

// A multi-line text field is a child window whose border is its outline: by state when
// the field is filled as a standard one, hidden (or kept) otherwise. The toolkit draws a
// child's background and border into its parent's list when it can (saving a draw call),
// else into its own: both are looked at, the parent's from the item's first vertex to `end`.
void paint_field_window(const ImGuiContext& g, const ToolkitItem& item, ImGuiWindow* child, int end) {
    const ControlLook& look = item.look ? *static_cast<const ControlLook*>(item.look) : kHouseControlLook;
    struct Span {
        ImDrawList* draw;
        int first, end;
    };
    const Span spans[] = {{child->DrawList, 0, child->DrawList->VtxBuffer.Size},
                          {item.window->DrawList, std::max(item.first_vertex, 0), std::min(end, item.window->DrawList->VtxBuffer.Size)}};
    const ImRect edge = child->Rect();
    bool filled = false;
    for (const Span& s : spans)
        for (int v = s.first; v < s.end; ++v) {
            const ImDrawVert& vertex = s.draw->VtxBuffer[v];
            filled = filled || (is_fill(look, vertex.col) && edge.Contains(vertex.pos));
        }
    if (!filled && look.keep_other_outlines) return;
    const uint32_t to = outline_of(look, state_of(g, item.id, child));
    for (const Span& s : spans)
        for (int v = s.first; v < s.end; ++v) {
            ImDrawVert& vertex = s.draw->VtxBuffer[v];
            if (rgb_of(vertex.col) != look.border || !on_edge(edge, vertex.pos)) continue;
            if (filled) set_rgb(vertex, to);
            else hide(vertex);
        }
}

void paint_items(const std::vector<ToolkitItem>& items, size_t first) {
    const ImGuiContext& g = *GImGui;
    std::map<std::pair<const ImGuiWindow*, ImGuiID>, ImGuiWindow*> field_windows;
    for (ImGuiWindow* w : g.Windows)
        if ((w->Flags & ImGuiWindowFlags_ChildWindow) && w->ParentWindow && w->LastFrameActive == g.FrameCount)
            field_windows[{w->ParentWindow, w->ChildId}] = w;
    for (size_t k = first; k < items.size(); ++k) {
        const ToolkitItem& item = items[k];
        int end = item.end_vertex;
        if (end < 0) {
            end = item.window->DrawList->VtxBuffer.Size;
            for (size_t n = k + 1; n < items.size(); ++n)
                if (items[n].window == item.window) {
                    end = items[n].first_vertex;
                    break;
                }
        }
        paint_item(g, item, end);
        if (item.flags & ImGuiItemFlags_Inputable)
            if (auto it = field_windows.find({item.window, item.id}); it != field_windows.end())
                paint_field_window(g, item, it->second, end);
    }
}

// Frames no recorded item owns (drawn by hand, or before the recording began): the mark
// goes, and an outline in the house border colour, which nobody chose for a frame, too.
void clear_unowned_marks() {
    const ImGuiContext& g = *GImGui;
    for (ImGuiWindow* w : g.Windows) {
        if (!w->DrawList || w->LastFrameActive != g.FrameCount) continue;
        ImDrawList& draw = *w->DrawList;
        for (int v = 0; v < draw.VtxBuffer.Size; ++v) {
            if (rgb_of(draw.VtxBuffer[v].col) != kFrameMarkRgb || alpha_of(draw.VtxBuffer[v].col) == 0) continue;
            // From the run's start: a stroke's edge vertices are transparent already.
            while (v > 0 && rgb_of(draw.VtxBuffer[v - 1].col) == kFrameMarkRgb) --v;
            int b = v;
            while (b < draw.VtxBuffer.Size && rgb_of(draw.VtxBuffer[b].col) == kFrameMarkRgb) hide(draw.VtxBuffer[b++]);
            const int outline_end = outline_after_mark(draw, v, draw.VtxBuffer.Size);
            for (int o = b; o < outline_end; ++o)
                if (rgb_of(draw.VtxBuffer[o].col) == kHouseControlLook.border) hide(draw.VtxBuffer[o]);
            v = outline_end - 1;
        }
    }
}

}  // namespace

ControlStates::ControlStates(const ControlLook& look) {
    active_ = GImGui != nullptr;  // frames run without the toolkit draw nothing to paint
    if (!active_) return;
    ImGuiContext& g = *GImGui;
    was_recording_ = g.TestEngineHookItems;
    was_look_ = recorded_item_look();
    first_ = recorded_toolkit_items().size();
    g.TestEngineHookItems = true;
    recorded_item_look() = &look;
}

ControlStates::~ControlStates() {
    if (!active_ || !GImGui) return;
    ImGuiContext& g = *GImGui;
    recorded_item_look() = was_look_;
    if (was_recording_) return;  // the outer recording paints these with its own
    std::vector<ToolkitItem>& items = recorded_toolkit_items();
    paint_items(items, first_);
    clear_unowned_marks();
    g.TestEngineHookItems = false;
    items.resize(first_);
}

}  // namespace orvane::ui
