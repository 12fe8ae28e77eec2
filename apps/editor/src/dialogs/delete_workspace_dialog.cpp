#include "dialogs/delete_workspace_dialog.h"

#include <imgui.h>

#include "app/app.h"
#include "base/json/json_number.h"
#include "base/text/text_lookup.h"

namespace orvane {

JsonValue DeleteWorkspaceDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("chosen", JsonValue::number(JsonNumber::from_u64(chosen_)));
    return JsonValue::object(std::move(o));
}

bool DeleteWorkspaceDialog::begin_window() {
    const std::string title = translate("Delete Workspace") + "##delete_workspace";
    ImGui::OpenPopup(title.c_str());
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    return ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

DialogAnswer DeleteWorkspaceDialog::draw(App& app) {
    const auto& saved = app.run.settings.custom_workspaces;
    if (saved.empty()) return DialogAnswer::Cancel;  // deleted elsewhere meanwhile
    if (chosen_ >= saved.size()) chosen_ = saved.size() - 1;
    if (ImGui::BeginCombo((translate("Workspace") + "##chosen").c_str(), saved[chosen_].first.c_str())) {
        for (size_t i = 0; i < saved.size(); ++i)
            if (ImGui::Selectable((saved[i].first + "##w" + std::to_string(i)).c_str(), i == chosen_)) chosen_ = i;
        ImGui::EndCombo();
    }
    DialogAnswer answer = DialogAnswer::Open;
    if (ImGui::Button(translate("Delete").c_str(), ImVec2(90.f, 0.f))) answer = DialogAnswer::Commit;
    ImGui::SameLine();
    if (ImGui::Button(translate("Cancel").c_str(), ImVec2(90.f, 0.f))) answer = DialogAnswer::Cancel;
    if (answer == DialogAnswer::Open && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)))
        answer = DialogAnswer::Commit;
    return answer;
}

void DeleteWorkspaceDialog::commit(App& app) {
    if (chosen_ < app.run.settings.custom_workspaces.size() && deletion_) deletion_(app, chosen_);
}

}  // namespace orvane
