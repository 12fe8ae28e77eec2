/*
 * Works through a queue of view ids whose documents are waiting to close, asking about the front
 * one on each frame. The question window returns an answer, and the runner either starts a save,
 * discards the document or drops the whole queue. The queue and the pending-quit flag live in the
 * app, so they carry the state from one frame to the next.
 */
#include "dialogs/save_changes_question.h"

#include <imgui.h>

#include <algorithm>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "platform/gui_shell.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_window.h"
#include "dialogs/message_box.h"

namespace orvane {

namespace {

std::string question_text(const std::string& name) {
    std::string text = translate("Save changes to the document “%s” before closing?");
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    return text;
}

}  // namespace

SaveChangesAnswer show_save_changes_dialog(const std::string& document_name) {
    SaveChangesAnswer answer = SaveChangesAnswer::Open;
    dialog_window(kProductTitle, [&] {
        dialog_question_text(question_text(document_name));
        if (dialog_button(true, translate("Save")).clicked) answer = SaveChangesAnswer::Save;
        ImGui::SameLine();
        if (dialog_button(true, translate("Don't Save")).clicked) answer = SaveChangesAnswer::DontSave;
        ImGui::SameLine();
        if (dialog_button(true, translate("Cancel")).clicked) answer = SaveChangesAnswer::Cancel;
    });
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), true)) answer = SaveChangesAnswer::Cancel;
    return answer;
}

// With a quit pending and views 4 and 7 queued, discarding 4 leaves 7 to be asked about;
// discarding 7 empties the queue and calls quit.
void discard_document(App& app, platform::ShellHost* gui, uint64_t view_id) {
    std::erase(app.docs.close_queue, view_id);
    if (app.run.quit_pending) {
        if (app.docs.close_queue.empty()) app.quit(gui);  // the documents close with the window
        return;
    }
    // Outside a quit the id is resolved to an index here, and a view that is already gone is
    // passed over.
    if (std::optional<size_t> index = app.index_of_view(view_id)) app.close_document(*index);
}

void run_save_changes_question(App& app, platform::ShellHost* gui) {
    // The queue must not be empty when this is called, since front() has no result for an empty
    // one.
    const uint64_t view_id = app.docs.close_queue.front();
    const std::optional<size_t> index = app.index_of_view(view_id);
    const DocView* view = index ? &app.docs.documents[*index] : nullptr;
    const std::string name = view && view->session ? view->session->name() : std::string();
    switch (show_save_changes_dialog(name)) {
        case SaveChangesAnswer::Open: break;
        case SaveChangesAnswer::Save:
            if (index) {
                // Contents written back into their smart object are saved at once: no
                // save job ends later to close the view.
                const bool writes_back = app.docs.documents[*index].contents_of.has_value();
                app.save_document(*index, false);
                if (writes_back) app.close_after_save(gui, view_id);
            } else {
                std::erase(app.docs.close_queue, view_id);  // a view closed meanwhile has nothing to save
            }
            break;
        case SaveChangesAnswer::DontSave: discard_document(app, gui, view_id); break;
        case SaveChangesAnswer::Cancel:
            // Cancel answers for every queued document, not just the one named in the question.
            app.docs.close_queue.clear();
            app.run.quit_pending = false;
            break;
    }
}

}  // namespace orvane
