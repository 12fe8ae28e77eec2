/*
 * Draws the parts two list panels have in common. Both menus go through one row function and
 * differ only in the id and the tooltips they pass. Nothing is created or deleted here: a click
 * comes back in the flags, and the caller acts on it.
 */
#include "panels/named_list_rows.h"

#include <imgui.h>

#include <string>

#include "base/text/text_lookup.h"
#include "panels/dock_metrics.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/string_field.h"

namespace orvane {

namespace {

constexpr float kNameField = 150.f, kHintSize = 10.5f;

// The name field, then "+" and "Delete" with their tooltips; `id` keeps the toolkit ids
// of the two panels apart.
void named_list_row(const char* id, std::string& name, const char* create_tooltip, bool selected,
                    const char* delete_tooltip, bool& create, bool& remove) {
    // The labels in the row are the same for both panels, so the pushed id is what tells their
    // fields and buttons apart.
    ImGui::PushID(id);
    ImGui::SetNextItemWidth(kNameField);
    ui::string_field("##name", name);
    ImGui::SameLine();
    // Assigned outright, so whatever the flag held from an earlier frame is overwritten.
    create = ImGui::Button("+##new");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate(create_tooltip).c_str());
    ImGui::SameLine();
    ImGui::BeginDisabled(!selected);
    // With ### the id comes from "delete" alone and stays the same when the translated label
    // changes.
    remove = ImGui::Button((translate("Delete") + "###delete").c_str()) && selected;
    note_control_rect(std::string(id) + ".delete");
    ImGui::EndDisabled();
    // A disabled item does not count as hovered by default; the flag lets the tooltip show without
    // a selection too.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", translate(delete_tooltip).c_str());
    ImGui::PopID();
}

}  // namespace

void draw_named_list_hint(const std::string& text) {
    // Taken before the Dummy moves the cursor on, so that the text lands in the room the Dummy
    // reserves.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(1.f, kHintSize + 2.f));
    ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), kHintSize, at, ImGui::GetColorU32(ui::rgb_hex(kDimmedText)),
                                        text.c_str());
}

void layer_comps_menu(std::string& name, bool selected, bool& create, bool& remove) {
    named_list_row("comps", name, "Create New Layer Comp", selected, "Delete Layer Comp", create, remove);
}

void tool_presets_menu(std::string& name, bool selected, bool& create, bool& remove) {
    named_list_row("presets", name, "Create new tool preset", selected, "Delete Tool Preset", create, remove);
}

}  // namespace orvane
