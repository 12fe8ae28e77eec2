/*
 * Reads the toolkit's state of the last submitted item together with the mouse and keys into one
 * CanvasResponse. The caller's `dragging` flag is all that is remembered between calls, so the
 * same variable has to be passed every frame.
 */
#include "tools/canvas_response_reader.h"

#include <imgui.h>

namespace orvane {

CanvasResponse read_canvas_response(bool& dragging) {
    const ImGuiIO& io = ImGui::GetIO();
    CanvasResponse r;
    r.hovered = ImGui::IsItemHovered();
    const bool active = ImGui::IsItemActive();
    // The frame of the release still belongs to the interaction.
    const bool released_here = ImGui::IsItemDeactivated();
    const bool has_pointer = ImGui::IsMousePosValid(&io.MousePos);
    const ViewPoint pointer{io.MousePos.x, io.MousePos.y};
    if (has_pointer) r.latest_pointer = pointer;
    if (has_pointer && r.hovered) r.hover_pos = pointer;
    if (has_pointer && (active || released_here)) r.interact_pos = pointer;
    r.pointer_down = active;
    // The left button wins: the middle one supplies the press origin only while the left is up,
    // and still does on the frame of its own release.
    const bool middle = !io.MouseDown[0] && (io.MouseDown[2] || io.MouseReleased[2]);
    const int button = middle ? 2 : 0;
    r.press_origin = ViewPoint{io.MouseClickedPos[button].x, io.MouseClickedPos[button].y};
    const bool now_dragging = active && (ImGui::IsMouseDragging(ImGuiMouseButton_Left) ||
                                         ImGui::IsMouseDragging(ImGuiMouseButton_Middle));
    r.drag_started = now_dragging && !dragging;
    r.dragged = now_dragging;
    r.drag_stopped = dragging && !now_dragging;
    // `dragging` still holds the previous frame's state here, so a release that ends a drag is no
    // click; it must therefore be overwritten last.
    r.clicked = released_here && io.MouseReleased[0] && !dragging && r.hovered;
    r.double_clicked = r.hovered && io.MouseDoubleClicked[0];
    r.primary_pressed = r.hovered && io.MouseClicked[0];
    r.primary_released = io.MouseReleased[0] && (active || released_here);
    r.middle_down = io.MouseDown[2];
    r.space_down = ImGui::IsKeyDown(ImGui::GetKeyIndex(ImGuiKey_Space));
    r.keyboard_focus_elsewhere = io.WantTextInput;
    r.shift = io.KeyShift;
    r.alt = io.KeyAlt;
    r.ctrl = io.KeyCtrl;
    dragging = now_dragging;
    return r;
}

}  // namespace orvane
