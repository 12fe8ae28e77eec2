#include "dialogs/dialogs_phase.h"

#include <imgui.h>

#include "app/app.h"

namespace orvane::ui {

namespace {

// The first queued message; OK or Enter takes it off the queue.
void draw_first_message(App& app) {
    ImGui::OpenPopup("Orvane##alert");
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (ImGui::BeginPopupModal("Orvane##alert", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::PushTextWrapPos(480.f);
        ImGui::TextUnformatted(app.messages.alerts.front().c_str());
        ImGui::PopTextWrapPos();
        if (ImGui::Button("OK", ImVec2(90.f, 0.f)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) {
            app.messages.alerts.pop_front();
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
}

}  // namespace

void draw_dialogs(App& app) {
    if (!app.messages.alerts.empty()) {
        draw_first_message(app);
        return;
    }
    Dialog* dialog = app.dialogs.top();
    if (!dialog) return;
    const bool escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
    if (!dialog->begin_window()) {
        // A dialog whose window shows nothing this frame still gives way to Escape.
        if (escape) app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
        return;
    }
    DialogAnswer answer = dialog->draw(app);
    if (answer == DialogAnswer::Open && escape) answer = DialogAnswer::Cancel;
    if (answer == DialogAnswer::Open) {
        dialog->preview(app);
    } else {
        // The window closes while it is still the current one, as ImGui wants.
        app.dialogs.answer(app, *dialog, answer);
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

}  // namespace orvane::ui
