#pragma once
// The interface texts were written for a toolkit that premultiplies colours itself and
// whose click means "released without a drag". The toolkit here blends straight alpha, so
// an unmultiplied colour is handed over as it is (premultiplying it first would blend it
// twice and darken it); a colour given already premultiplied is divided back. The click
// helper converts at the edge likewise.
#include <imgui.h>

#include <algorithm>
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
// An unmultiplied colour at alpha `a`, packed for the painter: straight, unchanged.
constexpr ImU32 straight_rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return IM_COL32(r, g, b, a); }
// Premultiplied bytes packed straight: each channel divided by alpha and rounded (a channel
// above its alpha, which a straight colour cannot carry, saturates at 255).
constexpr ImU32 straight_from_premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (a == 0) return IM_COL32(0, 0, 0, 0);
    const auto unmultiply = [a](uint8_t c) { return uint8_t(std::min(255, (int(c) * 255 + a / 2) / int(a))); };
    return IM_COL32(unmultiply(r), unmultiply(g), unmultiply(b), a);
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
