/*
 * Draws the picker's button and, from the same call, its popup, with the state between frames held
 * in app.brush_picker. Opening only sets a flag, an anchor and just_opened; the window is placed,
 * drawn and tested for closing when brush_preset_picker_button runs with the flag set. A picker
 * opened from the canvas therefore appears only if the button is drawn too. The popup is an
 * ordinary ImGui window, so closing it on an outside press or Escape is worked out here.
 */
#include "tools/brush_picker.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/text/text_lookup.h"
#include "tools/brush_picker_parts.h"
#include "ui/colours.h"
#include "ui/control_rects.h"

namespace orvane {

namespace {

constexpr std::array<std::string_view, 11> kPickerTools{"brush",  "pencil",  "eraser", "clone_stamp",
                                                        "history_brush", "blur", "sharpen", "smudge",
                                                        "dodge", "burn", "sponge"};

const ImVec2 kButtonSize(44.f, 22.f);
// Used only to keep the popup off the right edge of the screen; its real width follows from
// kPopupBodyWidth through auto-resize.
constexpr float kPopupOuterWidth = 320.f;
constexpr float kPopupMinHeight = 200.f;
constexpr float kPopupBodyWidth = 300.f;
constexpr float kAnchorGap = 2.f;
constexpr ImU32 kButtonHover = IM_COL32(0x29, 0x29, 0x29, 255);
constexpr ImU32 kDot = IM_COL32(0xD6, 0xD6, 0xD6, 255);
constexpr ImU32 kHalo = ui::straight_from_premultiplied(60, 60, 60, 73);
constexpr ImU32 kCaption = IM_COL32(0xB8, 0xB8, 0xB8, 255);
constexpr float kCaptionSize = 8.5f;

void draw_button_face(const App& app, ImDrawList& dl, ImVec2 min, ImVec2 max, bool lit) {
    if (lit) dl.AddRectFilled(min, max, kButtonHover, 2.f);
    const ImVec2 dot(min.x + 11.f, min.y + 8.f);
    const float hardness = app.tool_options.brush[1];
    if (!(hardness >= 0.5f)) {  // also NaN
        // A soft brush shows a small core in a halo, a hard one a full disc of the same outer
        // radius.
        dl.AddCircleFilled(dot, 5.f, kHalo);
        dl.AddCircleFilled(dot, 2.75f, kDot);
    } else {
        dl.AddCircleFilled(dot, 5.f, kDot);
    }
    const float size = app.tool_options.brush[0];
    // The finite check comes first because casting NaN or infinity to an integer is undefined. A
    // size of 12.6 reads "13".
    const std::string text = std::isfinite(size) ? std::to_string(int64_t(std::round(size))) : "0";
    const ImVec2 ext = ImGui::GetFont()->CalcTextSizeA(kCaptionSize, FLT_MAX, 0.f, text.c_str());
    dl.AddText(ImGui::GetFont(), kCaptionSize, ImVec2(min.x + 11.f - ext.x * 0.5f, max.y - 4.f - ext.y * 0.5f), kCaption,
               text.c_str());
    const float mid = (min.y + max.y) * 0.5f;
    dl.AddTriangleFilled(ImVec2(max.x - 12.f, mid - 2.f), ImVec2(max.x - 5.f, mid - 2.f), ImVec2(max.x - 8.5f, mid + 2.f),
                         kCaption);
}

// Drops the naming row and the delete question but leaves the picker itself open or closed as it
// was.
void close_rows(BrushPickerState& p) {
    p.name_row.reset();
    p.pending_delete.reset();
}

// A press outside the popup closes it unless it lands on another popup or menu (the
// picker's own gear and row menus hang outside it).
bool press_keeps_picker(ImGuiWindow* own) {
    ImGuiWindow* hovered = GImGui->HoveredWindow;
    if (!hovered || hovered == own || hovered->RootWindow == own) return false;
    // The root window's flags are tested, so a press on a child area inside a menu counts as a
    // press on that menu.
    return (hovered->RootWindow->Flags & (ImGuiWindowFlags_Popup | ImGuiWindowFlags_ChildMenu)) != 0;
}

void show_brush_picker(App& app) {
    BrushPickerState& p = app.brush_picker;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // This frame's height is not known until the contents are laid out, so last frame's is used.
    // On a screen 800 high with a last height of 300, the top goes no lower than 496.
    const float want_h = std::max(p.last_height, kPopupMinHeight) + 4.f;
    ImVec2 pos(std::min(p.anchor[0], screen.x - kPopupOuterWidth), std::min(p.anchor[1], screen.y - want_h));
    // Done after the right and bottom limits, so on a screen smaller than the popup the top-left
    // corner stays visible.
    pos = ImVec2(std::max(pos.x, 0.f), std::max(pos.y, 0.f));
    ImGui::SetNextWindowPos(pos, ImGuiCond_Always);
    ImGui::SetNextWindowContentSize(ImVec2(kPopupBodyWidth, 0.f));
    // Focus is taken in the opening frame only; asking every frame would pull it back from the
    // picker's own menus.
    if (p.just_opened) ImGui::SetNextWindowFocus();
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse |
                                        ImGuiWindowFlags_NoScrollbar;
    ImGui::Begin("##brush_picker", nullptr, kFlags);
    ImGuiWindow* own = ImGui::GetCurrentWindow();
    draw_brush_picker_popup(app);
    const ImRect rect = own->Rect();
    note_control_rect("brush_picker", {rect.Min.x, rect.Min.y, rect.Max.x, rect.Max.y});
    ImGui::End();
    p.last_height = rect.GetHeight();

    // Copied before it is cleared, so that a press or Escape in the opening frame cannot close the
    // picker at once.
    const bool opened_now = p.just_opened;
    p.just_opened = false;
    const ImGuiIO& io = ImGui::GetIO();
    bool pressed = false;
    for (int b = 0; b < 3; ++b) pressed = pressed || io.MouseClicked[b];
    if (p.open && pressed && !opened_now && !rect.Contains(io.MousePos) && !press_keeps_picker(own)) {
        p.open = false;
        // Closing by a press and closing by Escape leave canvas_input_held at opposite values, so
        // the two branches are not interchangeable.
        app.canvas.canvas_input_held = true;
    }
    if (p.open && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        // Escape works in steps: with a naming row or delete question showing, it only drops that
        // row, and the next press closes the picker. Key repeat is off, so holding the key counts
        // once.
        if (!(p.name_row || opened_now || p.pending_delete)) {
            p.open = false;
            app.canvas.canvas_input_held = false;
        }
        close_rows(p);
    }
}

}  // namespace

bool tool_offers_brush_picker(std::string_view tool) {
    return std::find(kPickerTools.begin(), kPickerTools.end(), tool) != kPickerTools.end();
}

void brush_preset_picker_button(App& app) {
    BrushPickerState& p = app.brush_picker;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("##brush_picker_button", kButtonSize);
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 max(at.x + kButtonSize.x, at.y + kButtonSize.y);
    draw_button_face(app, *ImGui::GetWindowDrawList(), at, max, hovered || p.open);
    if (clicked) {
        if (p.open) {
            p.open = false;
        } else {
            p.open = true;
            p.anchor = {at.x, max.y + kAnchorGap};
            p.just_opened = true;
            // An outside press closes the picker without clearing the naming row, so one may be
            // left over from last time.
            p.name_row.reset();
        }
    }
    if (hovered) ImGui::SetTooltip("%s", translate("Brush Preset picker").c_str());
    // Runs in the frame of the click as well, so the popup shows without a frame's delay.
    if (p.open) show_brush_picker(app);
}

// Only sets state. Called while the picker is open, it moves the popup to the new point and gives
// it focus again.
void open_brush_picker_at(App& app, float x, float y) {
    BrushPickerState& p = app.brush_picker;
    p.open = true;
    p.anchor = {x, y};
    p.just_opened = true;
    p.name_row.reset();
}

}  // namespace orvane
