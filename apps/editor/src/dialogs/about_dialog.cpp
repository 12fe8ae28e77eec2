#include "dialogs/about_dialog.h"

#include <imgui.h>

namespace orvane {

bool AboutDialog::begin_window() {
    ImGui::OpenPopup("Orvane##about");
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    return ImGui::BeginPopupModal("Orvane##about", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

DialogAnswer AboutDialog::draw(App&) {
    ImGui::TextUnformatted("Orvane 0.1.0");
    return ImGui::Button("OK", ImVec2(90.f, 0.f)) ? DialogAnswer::Commit : DialogAnswer::Open;
}

}  // namespace orvane
