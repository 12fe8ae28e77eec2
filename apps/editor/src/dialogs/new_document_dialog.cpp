#include "dialogs/new_document_dialog.h"

#include <imgui.h>

#include <array>
#include <cstdio>
#include <variant>

#include "base/text/text_lookup.h"
#include "app/app.h"

namespace orvane {

bool NewDocumentDialog::begin_window() {
    const std::string title = translate("New Document") + "##new";
    ImGui::OpenPopup(title.c_str());
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    return ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

DialogAnswer NewDocumentDialog::draw(App&) {
    NewDocumentState& s = state_;
    char name[256];
    std::snprintf(name, sizeof name, "%s", s.name.c_str());
    if (ImGui::InputText(translate("Name:").c_str(), name, sizeof name)) s.name = name;
    ImGui::InputInt(translate("Width:").c_str(), &s.width);
    ImGui::InputInt(translate("Height:").c_str(), &s.height);
    ImGui::InputFloat(translate("Resolution:").c_str(), &s.resolution, 0.f, 0.f, "%.0f");
    DialogAnswer answer = DialogAnswer::Open;
    if (ImGui::Button("OK", ImVec2(90.f, 0.f))) answer = DialogAnswer::Commit;
    ImGui::SameLine();
    if (ImGui::Button(translate("Cancel").c_str(), ImVec2(90.f, 0.f))) answer = DialogAnswer::Cancel;
    if (answer == DialogAnswer::Open && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)))
        answer = DialogAnswer::Commit;
    return answer;
}

void NewDocumentDialog::commit(App& app) {
    const NewDocumentState& s = state_;
    std::array<float, 4> bg = s.background == 0   ? std::array<float, 4>{1, 1, 1, 1}
                              : s.background == 1 ? std::array<float, 4>{0, 0, 0, 1}
                                                  : std::array<float, 4>{0, 0, 0, 0};
    auto made = new_document_view(s.name, s.width, s.height, bg, s.resolution);
    if (auto* view = std::get_if<DocView>(&made)) app.add_document(std::move(*view));
    else app.queue_message(std::get<std::string>(made));
}

}  // namespace orvane
