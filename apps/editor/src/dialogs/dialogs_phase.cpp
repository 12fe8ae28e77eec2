#include "dialogs/dialogs_phase.h"

#include <imgui.h>

#include <filesystem>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "dialogs/save_changes_question.h"
#include "platform/system.h"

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

// The file being opened or written; it has no answer and goes when the work is done.
void draw_file_progress(const App& app) {
    const FileRequest& request = app.files.file_job ? app.files.file_job->request : app.files.file_requests.front();
    ImGui::OpenPopup("Orvane##progress");
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (ImGui::BeginPopupModal("Orvane##progress", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextUnformatted(file_progress_text(request).c_str());
        ImGui::EndPopup();
    }
}

// The save's options come before the question that started the save.
bool is_save_options(const Dialog* dialog) {
    return dialog && (dialog->id() == "jpeg_options" || dialog->id() == "tiff_options");
}

}  // namespace

std::string file_progress_text(const FileRequest& request) {
    const std::filesystem::path p(request.path);
    const std::string name = platform::lossy_utf8(p.filename().empty() ? p.string() : p.filename().string());
    std::string text = translate(request.kind == FileRequest::Kind::Open ? "Opening “%s”…" : "Saving “%s”…");
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    return text;
}

void draw_dialogs(App& app, platform::ShellHost* gui) {
    if (app.files.file_job || !app.files.file_requests.empty()) {
        draw_file_progress(app);
        return;
    }
    if (!app.messages.alerts.empty()) {
        draw_first_message(app);
        return;
    }
    Dialog* dialog = app.dialogs.top();
    if (!app.docs.close_queue.empty() && !is_save_options(dialog)) {
        run_save_changes_question(app, gui);
        return;
    }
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
