#include "panels/layer_comps_panel.h"

#include <imgui.h>

#include <vector>

#include "app/app.h"
#include "app/command_text_arg.h"
#include "base/text/text_lookup.h"
#include "base/utf8.h"
#include "canvas/core_session.h"
#include "panels/dock_metrics.h"
#include "ui/colours.h"

namespace orvane {

namespace {

constexpr float kInset = 8.f, kNameField = 150.f, kHintSize = 10.5f;

}  // namespace

void LayerCompsPanel::draw(App& app) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    std::vector<std::string> names;
    for (const LayerComp& c : core->session().document.comps) names.push_back(c.name);
    if (applied_ && *applied_ >= names.size()) applied_.reset();

    ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + kInset, ImGui::GetCursorPosY() + kInset));
    ImGui::BeginGroup();
    std::optional<size_t> clicked;
    for (size_t i = 0; i < names.size(); ++i) {
        ImGui::PushID(int(i));
        const bool applied = applied_ == i;
        ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(applied ? kEmphasisText : kNormalText));
        const std::string row = std::string(applied ? "\u25B6 " : "\u25B8 ") + names[i];
        if (ImGui::Selectable((row + "###comp").c_str(), false)) clicked = i;
        ImGui::PopStyleColor();
        ImGui::PopID();
    }
    if (names.empty()) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const std::string hint = translate("Layer comps remember which layers are visible");
        ImGui::Dummy(ImVec2(1.f, kHintSize + 2.f));
        ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), kHintSize, at, ImGui::GetColorU32(ui::rgb_hex(kDimmedText)),
                                            hint.c_str());
    }
    ImGui::Dummy(ImVec2(0.f, 6.f));
    if (name_.empty()) name_ = translate("Layer Comp") + " " + std::to_string(names.size() + 1);
    char buffer[256] = {};
    name_.copy(buffer, sizeof buffer - 1);
    ImGui::SetNextItemWidth(kNameField);
    if (ImGui::InputText("##comp name", buffer, sizeof buffer)) name_ = buffer;
    ImGui::SameLine();
    const bool plus = ImGui::Button("+##new comp");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate("Create New Layer Comp").c_str());
    ImGui::SameLine();
    ImGui::BeginDisabled(!applied_);
    const bool remove = ImGui::Button((translate("Delete") + "###delete comp").c_str());
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", translate("Delete Layer Comp").c_str());
    ImGui::EndGroup();

    if (clicked) {
        applied_ = clicked;
        app.input.pending_commands.push_back("layer_comps.apply." + std::to_string(*clicked));
    } else if (plus) {
        // The field empties, so the next frame proposes the next number.
        const std::string name(trim_white_space(name_));
        name_.clear();
        app.input.pending_commands.push_back("layer_comps.new." + text_as_command_arg(name));
    } else if (remove) {
        const std::optional<size_t> was = applied_;
        applied_.reset();
        if (was) app.input.pending_commands.push_back("layer_comps.delete." + std::to_string(*was));
    }
}

}  // namespace orvane
