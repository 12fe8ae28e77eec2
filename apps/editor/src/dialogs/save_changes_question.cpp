#include "dialogs/save_changes_question.h"

#include <imgui.h>

#include <algorithm>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "platform/gui_shell.h"
#include "ui/input_events.h"

namespace orvane {

namespace {

bool pressed(Key key) { return ImGui::IsKeyPressed(key_index(key), false); }

std::string question_text(const std::string& name) {
    std::string text = translate("Save changes to the document “%s” before closing?");
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    return text;
}

}  // namespace

SaveChangesAnswer show_save_changes_question(const std::string& document_name) {
    ImGui::OpenPopup("Orvane##save_changes");
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal("Orvane##save_changes", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return pressed(Key::Escape) ? SaveChangesAnswer::Cancel : SaveChangesAnswer::Open;
    ImGui::PushTextWrapPos(480.f);
    ImGui::TextUnformatted(question_text(document_name).c_str());
    ImGui::PopTextWrapPos();
    SaveChangesAnswer answer = SaveChangesAnswer::Open;
    if (ImGui::Button((translate("Save") + "##save").c_str(), ImVec2(110.f, 0.f))) answer = SaveChangesAnswer::Save;
    ImGui::SameLine();
    if (ImGui::Button((translate("Don't Save") + "##discard").c_str(), ImVec2(110.f, 0.f)))
        answer = SaveChangesAnswer::DontSave;
    ImGui::SameLine();
    if (ImGui::Button((translate("Cancel") + "##cancel").c_str(), ImVec2(110.f, 0.f))) answer = SaveChangesAnswer::Cancel;
    if (answer == SaveChangesAnswer::Open) {
        if (pressed(Key::Escape) || pressed(Key::C)) answer = SaveChangesAnswer::Cancel;
        else if (pressed(Key::D)) answer = SaveChangesAnswer::DontSave;
        else if (pressed(Key::S)) answer = SaveChangesAnswer::Save;
    }
    if (answer != SaveChangesAnswer::Open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return answer;
}

void discard_document(App& app, platform::ShellHost* gui, uint64_t view_id) {
    std::erase(app.docs.close_queue, view_id);
    if (app.run.quit_pending) {
        if (app.docs.close_queue.empty()) app.quit(gui);  // the documents close with the window
        return;
    }
    if (std::optional<size_t> index = app.index_of_view(view_id)) app.close_document(*index);
}

void run_save_changes_question(App& app, platform::ShellHost* gui) {
    const uint64_t view_id = app.docs.close_queue.front();
    const std::optional<size_t> index = app.index_of_view(view_id);
    const DocView* view = index ? &app.docs.documents[*index] : nullptr;
    const std::string name = view && view->session ? view->session->name() : std::string();
    switch (show_save_changes_question(name)) {
        case SaveChangesAnswer::Open: break;
        case SaveChangesAnswer::Save:
            if (index) app.save_document(*index, false);
            else std::erase(app.docs.close_queue, view_id);  // a view closed meanwhile has nothing to save
            break;
        case SaveChangesAnswer::DontSave: discard_document(app, gui, view_id); break;
        case SaveChangesAnswer::Cancel:
            app.docs.close_queue.clear();
            app.run.quit_pending = false;
            break;
    }
}

}  // namespace orvane
