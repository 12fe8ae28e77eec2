#include "ui/style.h"

#include <imgui.h>

#include <algorithm>

#include "ui/colours.h"
#include "ui/control_states.h"

namespace orvane::ui {

namespace {

constexpr float kButtonPaddingX = 6.f, kButtonPaddingY = 2.f;
constexpr float kMinWidgetHeight = 20.f;

// The size of the face the frames are laid out around: the atlas's default face, else its
// first, else the toolkit's built-in font that an empty atlas falls back to. Read from the
// faces' configurations, as the atlas may not be built yet.
float body_text_height() {
    const ImGuiIO& io = ImGui::GetIO();
    for (const ImFontConfig& cfg : io.Fonts->ConfigData)
        if (!io.FontDefault || cfg.DstFont == io.FontDefault) return cfg.SizePixels;
    constexpr float kBuiltInFontSize = 13.f;
    return kBuiltInFontSize;
}

}  // namespace

float frame_padding_y(float text_height) {
    return std::max(kButtonPaddingY, (kMinWidgetHeight - text_height) / 2.f);
}

void fill_interface_style(ImGuiStyle& style, float text_height) {
    ImGui::StyleColorsDark(&style);
    ImVec4* c = style.Colors;
    const ImVec4 text = rgb_hex(kHouseControlLook.text);
    c[ImGuiCol_Text] = text;  // the toolkit's arrows too, until ControlStates paints them
    c[ImGuiCol_TextDisabled] = rgb_hex(0x6e6e6e);
    c[ImGuiCol_WindowBg] = rgb_hex(0x282828);
    c[ImGuiCol_ChildBg] = rgb_hex(0x161616);
    c[ImGuiCol_PopupBg] = rgb_hex(0x282828);
    c[ImGuiCol_Border] = rgb_hex(kHouseControlLook.border);
    // The frames' shadow, all but transparent, marks their outlines for ControlStates,
    // which colours them by state.
    c[ImGuiCol_BorderShadow] = rgb_hex(kFrameMarkRgb);
    c[ImGuiCol_BorderShadow].w = kFrameMarkAlpha;
    const ControlLook& controls = kHouseControlLook;
    // Text fields and sunken areas; ControlStates gives the other framed controls their own.
    c[ImGuiCol_FrameBg] = rgb_hex(controls.fills[kFrameFill]);
    c[ImGuiCol_FrameBgHovered] = rgb_hex(controls.fills[kFrameHoveredFill]);
    c[ImGuiCol_FrameBgActive] = rgb_hex(controls.fills[kFrameActiveFill]);
    c[ImGuiCol_TitleBg] = rgb_hex(0x161616);
    c[ImGuiCol_TitleBgActive] = rgb_hex(0x262626);
    c[ImGuiCol_TitleBgCollapsed] = rgb_hex(0x161616);
    c[ImGuiCol_MenuBarBg] = rgb_hex(0x161616);
    c[ImGuiCol_ScrollbarBg] = rgb_hex(0x1c1c1c);
    c[ImGuiCol_ScrollbarGrab] = rgb_hex(0x3a3a3a);
    c[ImGuiCol_ScrollbarGrabHovered] = rgb_hex(0x6e6e6e);
    c[ImGuiCol_ScrollbarGrabActive] = rgb_hex(0xa0a0a0);
    c[ImGuiCol_CheckMark] = rgb_hex(controls.marks[0]);
    c[ImGuiCol_SliderGrab] = rgb_hex(0x6e6e6e);
    c[ImGuiCol_SliderGrabActive] = rgb_hex(0xa0a0a0);
    c[ImGuiCol_Button] = rgb_hex(controls.fills[kButtonFill]);
    c[ImGuiCol_ButtonHovered] = rgb_hex(controls.fills[kButtonHoveredFill]);
    c[ImGuiCol_ButtonActive] = rgb_hex(controls.fills[kButtonActiveFill]);
    c[ImGuiCol_Header] = rgb_hex(0x303030);  // an open menu or combo
    c[ImGuiCol_HeaderHovered] = rgb_hex(0x3a3a3a);
    c[ImGuiCol_HeaderActive] = rgb_hex(0x505050);
    c[ImGuiCol_Separator] = rgb_hex(0x3a3a3a);
    c[ImGuiCol_SeparatorHovered] = rgb_hex(0x6e6e6e);
    c[ImGuiCol_SeparatorActive] = rgb_hex(0xa0a0a0);
    c[ImGuiCol_ResizeGrip] = rgb_hex(0x3a3a3a);
    c[ImGuiCol_ResizeGripHovered] = rgb_hex(0x6e6e6e);
    c[ImGuiCol_ResizeGripActive] = rgb_hex(0xa0a0a0);
    c[ImGuiCol_Tab] = rgb_hex(0x262626);
    c[ImGuiCol_TabHovered] = rgb_hex(0x3a3a3a);
    c[ImGuiCol_TabActive] = rgb_hex(0x505050);
    c[ImGuiCol_TabUnfocused] = rgb_hex(0x161616);
    c[ImGuiCol_TabUnfocusedActive] = rgb_hex(0x303030);
    c[ImGuiCol_TextSelectedBg] = rgb_hex(0x606060);
    c[ImGuiCol_TableRowBgAlt] = rgb_hex(0x1c1c1c);
    c[ImGuiCol_NavHighlight] = rgb_hex(0xebebeb);
    // A modal dialog's backdrop takes the clicks but paints nothing.
    c[ImGuiCol_ModalWindowDimBg] = ImVec4(0.f, 0.f, 0.f, 0.f);

    style.ItemSpacing = ImVec2(6.f, 4.f);
    // The toolkit knows no least frame height: the padding above and below the text grows
    // instead (2.5 for the 15-px body face). Text still lands on whole pixels, as the
    // toolkit floors every text position.
    style.FramePadding = ImVec2(kButtonPaddingX, frame_padding_y(text_height));
    style.WindowBorderSize = 1.f;
    // Every framed control strokes its outline; ControlStates colours it by state or hides it.
    style.FrameBorderSize = 1.f;
    style.PopupBorderSize = 1.f;
    style.GrabMinSize = 10.f;
}

void apply_interface_style() {
    fill_interface_style(ImGui::GetStyle(), body_text_height());
    // A number field takes typing after one click that does not drag, not only after a
    // double or Ctrl click: a photographer clicks a field and types.
    ImGui::GetIO().ConfigDragClickToInputText = true;
}

}  // namespace orvane::ui
