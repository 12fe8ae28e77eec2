/*
 * Feeds the pointer to the stops' press, drag and release functions, then paints the gradient, its
 * markers and the mid-point handles from the resulting state. Input comes first so that a frame
 * already shows what its own pointer did. One invisible button covers the whole widget; the
 * markers are mere drawing, and finding the stop under the pointer is left to the stops_bar
 * functions, which get the same geometry as the painting.
 */
#include "dialogs/gradient_stops_bar.h"

#include <imgui.h>

#include <array>

#include "ui/gradient_swatch.h"

namespace orvane {
namespace {

constexpr float kWidgetHeight = 60.f;
constexpr ImU32 kBarOutline = IM_COL32(0x33, 0x33, 0x33, 0xFF);
constexpr ImU32 kMarkerOutline = IM_COL32(0x19, 0x19, 0x19, 0xFF);
constexpr ImU32 kSelected = IM_COL32(0xFF, 0xFF, 0xFF, 0xFF);
constexpr ImU32 kHandle = IM_COL32(0xBE, 0xBE, 0xBE, 0xFF);
constexpr float kHandleHalf = 3.5f;

// Kinds 1 and 2 follow the state's current foreground and background, so the colour stored in such
// a stop is not what its marker shows.
Rgb effective_colour(const GradientStop& stop, const GradientEditorState& state) {
    if (stop.kind == 1) return state.foreground;
    if (stop.kind == 2) return state.background;
    return stop.color;
}

// A five-point marker pointing at the bar from above (dir −1) or below (dir +1).
void marker(ImDrawList& painter, float x, float edge, float dir, ImU32 fill, bool selected) {
    // The points run round the outline from the tip. With edge 100 and dir −1 the tip is at y 99,
    // the shoulders at 94 and the flat end at 86; dir +1 mirrors this to 101, 106 and 114.
    const std::array<ImVec2, 5> points = {ImVec2(x, edge + dir * 1.f), ImVec2(x + 5.f, edge + dir * 6.f),
                                          ImVec2(x + 5.f, edge + dir * 14.f), ImVec2(x - 5.f, edge + dir * 14.f),
                                          ImVec2(x - 5.f, edge + dir * 6.f)};
    painter.AddConvexPolyFilled(points.data(), int(points.size()), fill);
    painter.AddPolyline(points.data(), int(points.size()), selected ? kSelected : kMarkerOutline, ImDrawFlags_Closed,
                        selected ? 1.5f : 1.f);
}

}  // namespace

void draw_gradient_stops_bar(GradientEditorState& state, float width) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // The button moves ImGui's cursor on, so the origin has to be read before it.
    ImGui::InvisibleButton("##gradient_stops_bar", ImVec2(width, kWidgetHeight));
    const StopsBarGeometry bar = StopsBarGeometry::of(origin.x, origin.y, origin.x + width);
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    if (ImGui::IsItemActivated()) stops_bar_press(state, bar, pointer.x, pointer.y);
    // ImGui reports dragging only past its movement threshold, so a plain click selects without
    // nudging the stop. The position check keeps out the placeholder coordinates ImGui uses when
    // there is no mouse position.
    if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left) && ImGui::IsMousePosValid())
        stops_bar_drag(state, bar, pointer.x, pointer.y);
    if (ImGui::IsItemDeactivated()) stops_bar_release(state);

    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 bar_min(bar.left, bar.top), bar_max(bar.left + bar.width, bar.bottom);
    ui::paint_gradient_swatch(painter, bar_min, bar_max, state.gradient, state.foreground, state.background,
                              int32_t(state.method));
    painter.AddRect(bar_min, bar_max, kBarOutline, 0.f, 0, 1.f);
    const StopSelection& sel = state.selection;
    for (size_t i = 0; i < state.gradient.alpha_stops.size(); ++i) {
        const AlphaStop& stop = state.gradient.alpha_stops[i];
        // Opacity is shown as a grey level: the alpha fills all three colour channels, and the
        // marker itself is drawn opaque.
        marker(painter, bar.x_of(stop.pos), bar.top, -1.f, ui::rgba_to_display_color(stop.alpha, stop.alpha, stop.alpha, 1.f),
               sel == StopSelection{StopSelectionKind::Opacity, i});
    }
    for (size_t i = 0; i < state.gradient.stops.size(); ++i) {
        const GradientStop& stop = state.gradient.stops[i];
        const Rgb c = effective_colour(stop, state);
        marker(painter, bar.x_of(stop.pos), bar.bottom, 1.f, ui::rgba_to_display_color(c.r, c.g, c.b, 1.f),
               sel == StopSelection{StopSelectionKind::Color, i});
    }
    for (const MidpointHandle& h : gradient_midpoint_handles(state, bar)) {
        const float x = bar.x_of(h.x);
        // Kind and index must both match, since colour and opacity stops are numbered separately.
        const bool chosen = sel == StopSelection{h.kind, h.index};
        // A diamond centred on the handle's point, 7 pixels from corner to corner.
        painter.AddQuadFilled(ImVec2(x, h.y - kHandleHalf), ImVec2(x + kHandleHalf, h.y), ImVec2(x, h.y + kHandleHalf),
                              ImVec2(x - kHandleHalf, h.y), chosen ? kSelected : kHandle);
    }
}

}  // namespace orvane
