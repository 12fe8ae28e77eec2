/*
 * Draws two immediate-mode buttons that keep no state of their own: the caller says in each frame
 * whether a button is current or on, and acts on the returned click. Both submit an ImGui item
 * first, then ask about that last item for the tooltip, and finish by noting it under the caller's
 * id.
 */
#include "panels/type_panel_controls.h"

#include <algorithm>

#include "base/text/text_lookup.h"
#include "ui/colours.h"
#include "ui/control_rects.h"

namespace orvane {

namespace {

// The paragraph buttons are 26 × 24; the style toggles at least 26 × 22 (wider for a
// label that needs it).
const ImVec2 kIconButton(26.f, 24.f), kToggleLeast(26.f, 22.f);
constexpr uint32_t kCurrentFill = 0x3D3D3D, kHoverFill = 0x292929, kCurrentIcon = 0xD6D6D6, kIcon = 0xB8B8B8;

// Draw-list calls take a packed colour, whereas the style push in the toggle takes the float form
// directly.
ImU32 u32(uint32_t hex) { return ImGui::ColorConvertFloat4ToU32(ui::rgb_hex(hex)); }

}  // namespace

bool type_icon_button(const std::string& id, const char* tooltip, bool current,
                      const std::function<void(ImDrawList&, ImVec2, ImVec2, ImU32)>& paint) {
    // The button takes the click and the space but draws nothing itself, so the fill goes down
    // next and the icon last, on top of it.
    const bool pressed = ImGui::InvisibleButton(("##" + id).c_str(), kIconButton);
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    if (current) draw.AddRectFilled(min, max, u32(kCurrentFill), 3.f);
    else if (ImGui::IsItemHovered()) draw.AddRectFilled(min, max, u32(kHoverFill), 3.f);
    paint(draw, min, max, u32(current ? kCurrentIcon : kIcon));
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate(tooltip).c_str());
    note_control_rect(id);
    return pressed;
}

bool type_text_toggle(const std::string& id, const char* text, const char* tooltip, bool on) {
    if (on) ImGui::PushStyleColor(ImGuiCol_Button, ui::rgb_hex(kCurrentFill));
    const ImVec2 label = ImGui::CalcTextSize(text), pad = ImGui::GetStyle().FramePadding;
    // With a side padding of 4, a label 30 wide gives a 38 wide button, while one 8 wide would
    // need 16 and gets 26.
    const ImVec2 size(std::max(kToggleLeast.x, label.x + 2.f * pad.x), std::max(kToggleLeast.y, label.y + 2.f * pad.y));
    const bool pressed = ImGui::Button((std::string(text) + "##" + id).c_str(), size);
    if (on) ImGui::PopStyleColor();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate(tooltip).c_str());
    note_control_rect(id);
    return pressed;
}

}  // namespace orvane
