#include "panels/named_list_rows.h"

#include <imgui.h>

#include "base/text/text_lookup.h"
#include "panels/dock_metrics.h"
#include "ui/colours.h"

namespace orvane {

namespace {
constexpr float kNameField = 150.f, kHintSize = 10.5f;
}  // namespace

void draw_named_list_hint(const std::string& text) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(1.f, kHintSize + 2.f));
    ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), kHintSize, at, ImGui::GetColorU32(ui::rgb_hex(kDimmedText)),
                                        text.c_str());
}

NamedListButtons draw_named_list_row(const char* id, std::string& name, const std::string& plus_tooltip,
                                     bool can_delete, const std::string& delete_tooltip) {
    ImGui::PushID(id);
    char buffer[256] = {};
    name.copy(buffer, sizeof buffer - 1);
    ImGui::SetNextItemWidth(kNameField);
    if (ImGui::InputText("##name", buffer, sizeof buffer)) name = buffer;
    ImGui::SameLine();
    NamedListButtons out;
    out.plus = ImGui::Button("+##new");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", plus_tooltip.c_str());
    ImGui::SameLine();
    ImGui::BeginDisabled(!can_delete);
    out.remove = ImGui::Button((translate("Delete") + "###delete").c_str()) && can_delete;
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", delete_tooltip.c_str());
    ImGui::PopID();
    return out;
}

}  // namespace orvane
