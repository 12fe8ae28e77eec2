/*
 * Draws the waiting offer and starts its download when the user accepts. The dialog keeps no copy
 * of the offer: each frame reads app.update, so it shows the buttons, the spinner or nothing
 * according to what the updater has done since. Accepting leaves the offer in place and sets the
 * downloading flag; later messages clear both, and a missing offer closes the dialog. Declining
 * drops the offer, which lets a new check start.
 */
#include "updater/updates_dialog.h"

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_look.h"
#include "platform/build_info.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/fonts.h"
#include "ui/wrapped_text_view.h"
#include "update/update_server.h"
#include "updater/update_check.h"
#include "updater/update_install.h"

namespace orvane {

namespace {

constexpr float kMinWidth = 420.f;
constexpr float kNotesHeight = 160.f;

bool escape_pressed() { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), true); }

// The search goes on behind the inserted text, so a "%s" within it is left alone and the loop
// ends: "Orvane %s" with "1%s" gives "Orvane 1%s", and the next search starts at 10, the end.
std::string replaced(std::string text, const std::string& with) {
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + with.size()))
        text.replace(at, 2, with);
    return text;
}

}  // namespace

std::string UpdatesDialog::title() const { return translate("Updates"); }

void UpdatesDialog::cancel(App& app) { app.update.offer.reset(); }

DialogAnswer UpdatesDialog::draw(App& app) {
    // A failed download or install drops the offer while the dialog is open; the next frame then
    // closes it here.
    if (!app.update.offer) return DialogAnswer::Cancel;
    // Read in place, the notes may be megabytes; the buttons may drop the offer, and
    // nothing after them reads it.
    const UpdateOffer& offer = *app.update.offer;
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    note_control_rect("updates.window", {at.x, at.y, at.x + size.x, at.y + size.y});
    // An empty item of this width keeps the window, which sizes itself to its content, from
    // shrinking below it when the texts are short.
    ImGui::Dummy(ImVec2(kMinWidth, 0.f));
    ImFont* bold = ui::bold_font() ? ui::bold_font() : ImGui::GetFont();
    ImGui::PushFont(bold);
    ImGui::TextUnformatted((replaced(translate("Orvane %s is available"), offer.version) + " (build " +
                            std::to_string(offer.build) + ")")
                               .c_str());
    ImGui::PopFont();
    ImGui::TextUnformatted((translate("You have") + " " + std::string(kRunningVersion) + " (build " +
                            kBuildNumber + ")")
                               .c_str());
    if (!offer.notes.empty()) {
        ImGui::Dummy(ImVec2(0.f, 6.f));
        // The dialog's own width, never the window's room: the window sizes itself to its
        // content, so a child as wide as the room would widen it every frame.
        // A windowless run shows the whole note in its one picture; a window lays it out
        // over frames, its first lines at once.
        const size_t budget = app.run.settings_frozen ? SIZE_MAX : ui::kWrappedTextBytesPerFrame;
        // A true result asks for another frame at once, so the layout of long notes goes on
        // without waiting for input.
        if (ui::wrapped_text_view("##update_notes", offer.notes, kMinWidth, kNotesHeight, notes_lines_, budget))
            app.want_frame_after(0.0);
        note_control_rect("updates.notes");
    }
    ImGui::Dummy(ImVec2(0.f, 6.f));
    // The wrap position is measured from the window's left edge, not from the cursor, so the
    // cursor's own offset is added to get the full width.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kMinWidth);
    ImGui::TextUnformatted(translate("This build is not signed: Windows SmartScreen or Smart App Control may block the "
                                     "new version. If it does not start, Orvane keeps the one you have.")
                               .c_str());
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0.f, 6.f));
    // The checkbox works on a copy, and the comparison below finds the one frame in which it
    // changed, so the settings are not saved on every frame.
    bool check = app.run.settings.check_updates;
    dialog_checkbox(check, translate("Check for updates when Orvane starts"));
    if (check != app.run.settings.check_updates) {
        app.run.settings.check_updates = check;
        if (!app.run.settings.test_run) app.save_settings_unless_frozen();
    }
    ImGui::Dummy(ImVec2(0.f, 8.f));
    // While a thread works, the function returns before the buttons and the Escape key, so a
    // second install cannot be started from here. The spinner asks for its own frames to keep
    // turning.
    if (app.update.downloading || app.update.installing) {
        dialog_spinner();
        app.want_frame_after(kSpinnerStepSeconds);
        ImGui::SameLine();
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(translate(app.update.installing ? "Installing the update…"
                                                               : "Downloading and checking the update…")
                                   .c_str());
        return DialogAnswer::Open;
    }
    // Both buttons are drawn and their places noted before either click is acted on, so the frame
    // of a click is laid out like the others.
    const bool install = dialog_button(true, translate("Install and Restart")).clicked;
    note_control_rect("updates.install");
    ImGui::SameLine();
    const bool later = dialog_button(true, translate("Later")).clicked;
    note_control_rect("updates.later");
    if (install) {
        install_offered_update(app);
        // The offer remains when the download started, and the next frame shows the spinner, or
        // when unsaved documents held it up, and the user can try again. Only a test run has
        // dropped it by now, which closes the dialog.
        return app.update.offer ? DialogAnswer::Open : DialogAnswer::Commit;
    }
    if (later || escape_pressed()) return DialogAnswer::Cancel;
    return DialogAnswer::Open;
}

void open_updates_dialog(App& app) {
    // A second offer message while the dialog is open adds no second one; the open dialog reads
    // the new offer by itself.
    if (!app.dialogs.find("update")) app.dialogs.open(std::make_unique<UpdatesDialog>());
}

// Unsaved documents are checked before the test run is, so a test run sees the same refusal as an
// ordinary one.
void install_offered_update(App& app) {
    if (!app.update.offer) return;
    if (!app.unsaved_document_indices(0, app.docs.documents.size()).empty()) {
        app.queue_message(translate("Save or close the documents with changes first, then install the update."));
        return;
    }
    if (is_update_test_run(app)) {
        app.update.offer.reset();
        app.update.status = "test run: not installed";
        return;
    }
    // The offer is kept during the download, because the dialog still draws from it and
    // start_update_check refuses to run while it is there.
    app.update.downloading = true;
    auto mailbox = std::make_shared<UpdateMailbox>();
    start_update_download(*app.update.offer, mailbox);
    app.update.receiver = std::move(mailbox);
}

}  // namespace orvane
