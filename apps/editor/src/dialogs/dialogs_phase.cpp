#include "dialogs/dialogs_phase.h"

#include <imgui.h>

#include <filesystem>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_window.h"
#include "dialogs/message_box.h"
#include "dialogs/save_changes_question.h"
#include "platform/system.h"

namespace orvane::ui {

namespace {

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

namespace {

// The top dialog, over the one that opened it when it asks so; its answer by its buttons,
// else by the frame's keys, then committed or cancelled.
void draw_top_dialog(App& app, Dialog& dialog) {
    if (!dialog.drawn()) {
        // A dialog that shows nothing still gives way to Escape.
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) app.dialogs.answer(app, dialog, DialogAnswer::Cancel);
        return;
    }
    DialogAnswer answer = DialogAnswer::Open;
    const auto own = [&] { dialog_window(dialog.title(), [&] { answer = dialog.draw(app); }); };
    Dialog* opener = dialog.over_opener() ? app.dialogs.under(&dialog) : nullptr;
    if (opener && opener->drawn()) {
        // The opener stays on screen under it; the modal above takes its input, and its
        // body's answer is not taken.
        dialog_window(opener->title(), [&] {
            (void)opener->draw(app);
            own();
        });
    } else {
        own();
    }
    if (answer == DialogAnswer::Open && !dialog.reads_own_keys()) answer = dialog_key_answer();
    if (answer == DialogAnswer::Open) dialog.preview(app);
    else app.dialogs.answer(app, dialog, answer);
}

void draw_first_modal(App& app, platform::ShellHost* gui) {
    if (app.files.file_job || !app.files.file_requests.empty()) {
        const FileRequest& request = app.files.file_job ? app.files.file_job->request : app.files.file_requests.front();
        show_file_progress_dialog(file_progress_text(request));
        app.want_frame_after(kSpinnerStepSeconds);
        return;
    }
    if (!app.messages.alerts.empty()) {
        // A copy: whatever the box does, the queue changes only here.
        const std::string text = app.messages.alerts.front();
        const bool dismissed = show_message_box(text, app.messages.front_alert_shown);
        app.messages.front_alert_shown = !dismissed;
        if (dismissed) app.messages.alerts.pop_front();
        return;
    }
    Dialog* dialog = app.dialogs.top();
    if (!app.docs.close_queue.empty() && !is_save_options(dialog)) {
        run_save_changes_question(app, gui);
        return;
    }
    if (dialog) draw_top_dialog(app, *dialog);
}

}  // namespace

void draw_dialogs(App& app, platform::ShellHost* gui) {
    draw_first_modal(app, gui);
    close_undrawn_dialog_windows();
}

}  // namespace orvane::ui
