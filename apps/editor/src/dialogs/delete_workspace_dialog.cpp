#include "dialogs/delete_workspace_dialog.h"

#include <imgui.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "base/json/json_number.h"
#include "base/text/text_lookup.h"
#include "dialogs/choice_lists.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_look.h"

namespace orvane {

JsonValue DeleteWorkspaceDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("chosen", JsonValue::number(JsonNumber::from_u64(chosen_)));
    return JsonValue::object(std::move(o));
}

std::string DeleteWorkspaceDialog::title() const { return translate("Delete Workspace"); }

DialogAnswer DeleteWorkspaceDialog::draw(App& app) {
    const auto& saved = app.run.settings.custom_workspaces;
    if (saved.empty()) return DialogAnswer::Cancel;  // deleted elsewhere meanwhile
    std::vector<std::string> names;
    for (const auto& entry : saved) names.push_back(entry.first);
    const std::string all = translate("All Custom Workspaces");
    // An index past the list means all of them.
    if (chosen_ > names.size()) chosen_ = names.size();
    const std::string shown = chosen_ < names.size() ? names[chosen_] : all;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted((translate("Workspace") + ":").c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(dialog_look::kWorkspaceComboWidth);
    if (ImGui::BeginCombo("##chosen workspace", shown.c_str())) {
        uint64_t index = chosen_;
        if (workspace_choice_list(names, all, index)) chosen_ = size_t(index);
        ImGui::EndCombo();
    }
    ImGui::Dummy(ImVec2(0.f, dialog_look::kAnswerGap));
    DialogAnswer answer = DialogAnswer::Open;
    if (dialog_button(true, translate("Delete")).clicked) answer = DialogAnswer::Commit;
    ImGui::SameLine();
    if (dialog_button(true, translate("Cancel")).clicked) answer = DialogAnswer::Cancel;
    return answer;
}

void DeleteWorkspaceDialog::commit(App& app) {
    if (deletion_) deletion_(app, chosen_);
}

}  // namespace orvane
