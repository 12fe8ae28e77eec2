#pragma once
// The interface texts were written for a toolkit with premultiplied colours and a
// click that means "released without a drag"; these two helpers convert at the edge.
#include <imgui.h>

#include <cstdint>

namespace orvane::ui {

// A colour given premultiplied (r, g, b already multiplied by a), as ImGui's straight
// form. A fully transparent colour stays black and transparent.
inline ImVec4 from_premultiplied(float r, float g, float b, float a) {
    if (a <= 0.f) return ImVec4(0.f, 0.f, 0.f, 0.f);
    return ImVec4(r / a, g / a, b / a, a);
}
inline ImVec4 from_premultiplied_bytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return from_premultiplied(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
}
// An opaque colour 0xRRGGBB.
inline ImVec4 rgb_hex(uint32_t hex) {
    return ImVec4(((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, 1.f);
}

// True when the last item was released over itself without the pointer having
// dragged away (ImGui's IsItemClicked fires on the press).
inline bool item_clicked(ImGuiMouseButton button = ImGuiMouseButton_Left) {
    if (!ImGui::IsItemHovered() || !ImGui::IsMouseReleased(button)) return false;
    return ImGui::GetIO().MouseDragMaxDistanceSqr[button] <
           ImGui::GetIO().MouseDragThreshold * ImGui::GetIO().MouseDragThreshold;
}

}  // namespace orvane::ui
