#include "dialogs/dialog_widgets.h"

#include <cstdio>

#include "base/text/text_lookup.h"

namespace orvane {

bool begin_titled_dialog(const std::string& title, std::string_view id) {
    const std::string name = title + "##" + std::string(id);
    ImGui::OpenPopup(name.c_str());
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    return ImGui::BeginPopupModal(name.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

bool edit_text(const std::string& label, std::string& text, ImGuiInputTextFlags flags) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
    if (!ImGui::InputText(label.c_str(), buffer, sizeof buffer, flags)) return false;
    text = buffer;
    return true;
}

DialogAnswer ok_cancel_row() {
    DialogAnswer answer = DialogAnswer::Open;
    if (ImGui::Button("OK", ImVec2(90.f, 0.f))) answer = DialogAnswer::Commit;
    ImGui::SameLine();
    if (ImGui::Button(translate("Cancel").c_str(), ImVec2(90.f, 0.f))) answer = DialogAnswer::Cancel;
    if (answer == DialogAnswer::Open && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)))
        answer = DialogAnswer::Commit;
    return answer;
}

}  // namespace orvane
