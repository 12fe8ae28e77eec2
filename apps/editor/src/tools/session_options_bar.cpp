/*
 * Draws the options row of a running session and turns clicks on it into queued commands or direct
 * edits. Each call to draw_session_options picks the row from the session members of App and tells
 * the caller whether one was drawn. The buttons that end a session append a command id to
 * app.input.pending_commands, so the row does not end the session itself while drawing. Liquify's
 * mode, freeze mask and brush size skip that queue and change as soon as their widget is used.
 */
#include "tools/session_options_bar.h"

#include <imgui.h>

#include <string>

#include "base/text/text_lookup.h"
#include "paint/liquify.h"
#include "tools/free_transform_session.h"
#include "tools/liquify_mode_icons.h"
#include "tools/liquify_session.h"
#include "ui/bar_separator.h"
#include "ui/control_rects.h"
#include "ui/text_styles.h"

namespace orvane {

namespace {

const ImVec4 kLabel{0xD6 / 255.f, 0xD6 / 255.f, 0xD6 / 255.f, 1.f};
const ImVec4 kDim{0x6E / 255.f, 0x6E / 255.f, 0x6E / 255.f, 1.f};

void separator() { ui::bar_separator(); }

// A button that pushes `id`, its tooltip the text and the key that does the same.
void command_button(App& app, const char* label, const char* key, const char* id) {
    if (ImGui::Button(translate(label).c_str())) app.input.pending_commands.emplace_back(id);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", (translate(label) + " (" + key + ")").c_str());
}

// A free transform names its current mode; with just a warp session there is no mode to read, so
// the name falls back to "Warp". Both kinds share the transform.* command ids.
void transform_row(App& app) {
    const char* name = app.free_transform ? transform_mode_name(app.free_transform->mode) : "Warp";
    ImGui::TextColored(kLabel, "%s", translate(name).c_str());
    separator();
    ImGui::TextColored(kDim, "%s", translate("Drag the handles; Enter applies, Esc cancels").c_str());
    separator();
    command_button(app, "Cancel", "Esc", "transform.cancel");
    ImGui::SameLine();
    command_button(app, "Apply", "Enter", "transform.commit");
}

void liquify_row(App& app) {
    ImGui::PushStyleColor(ImGuiCol_Text, kLabel);
    ui::strong_text(translate("Liquify"));
    ImGui::PopStyleColor();
    note_control_rect("liquify.label");
    separator();
    // The seven modes by their icons; the tooltip names the tool.
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // All seven buttons carry the same label, so the pushed index is what gives each its own ImGui
    // id. An invisible button paints nothing: the background goes into the draw list first and the
    // icon over it.
    for (uint32_t m = 0; m < 7; ++m) {
        if (m) ImGui::SameLine(0.f, 2.f);
        ImGui::PushID(int(m));
        const bool clicked = ImGui::InvisibleButton("liquify_mode", ImVec2(26.f, 24.f));
        note_control_rect("liquify.mode." + std::to_string(m));
        ImGui::PopID();
        const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
        const bool current = app.liquify->mode == m, hovered = ImGui::IsItemHovered();
        if (current) dl->AddRectFilled(lo, hi, IM_COL32(0x3D, 0x3D, 0x3D, 255), 3.f);
        else if (hovered) dl->AddRectFilled(lo, hi, IM_COL32(0x29, 0x29, 0x29, 255), 3.f);
        draw_liquify_mode_icon(*dl, lo, hi, m, current ? IM_COL32(0xD6, 0xD6, 0xD6, 255) : IM_COL32(0xB8, 0xB8, 0xB8, 255));
        // Also kept in last_liquify_mode, which lies outside the session. `current` was worked out
        // before this, so the highlight moves on the next frame.
        if (clicked) app.liquify->mode = app.last_liquify_mode = m;
        if (hovered) ImGui::SetTooltip("%s", translate(std::string(Liquify::tool_label(uint8_t(m)))).c_str());
    }
    separator();
    ImGui::TextColored(kDim, "%s", translate("Mask").c_str());
    ImGui::SameLine();
    if (ImGui::Button(translate("None").c_str())) set_liquify_freeze_mask(app, 0);
    ImGui::SameLine();
    if (ImGui::Button(translate("Mask All").c_str())) set_liquify_freeze_mask(app, 1);
    ImGui::SameLine();
    if (ImGui::Button(translate("Invert All").c_str())) set_liquify_freeze_mask(app, 2);
    separator();
    ImGui::TextUnformatted((translate("Size") + ":").c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(80.f);
    // This edits the first brush value of the shared tool options in place, not a copy held by the
    // session. AlwaysClamp keeps typed numbers within 1 to 5000 as well as dragged ones.
    ImGui::DragFloat("##liquify_size", &app.tool_options.brush[0], 1.f, 1.f, 5000.f, "%.0f px",
                     ImGuiSliderFlags_AlwaysClamp);
    note_control_rect("liquify.size");
    separator();
    command_button(app, "Cancel", "Esc", "liquify.cancel");
    ImGui::SameLine();
    command_button(app, "OK", "Enter", "liquify.commit");
}

}  // namespace

bool draw_session_options(App& app) {
    // A transform's row wins over Liquify's: its Apply and Cancel must stay reachable.
    if (app.free_transform || app.warp_session) {
        transform_row(app);
        return true;
    }
    if (app.liquify) {
        liquify_row(app);
        return true;
    }
    return false;
}

}  // namespace orvane
