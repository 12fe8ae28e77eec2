/*
 * Polls the current mailbox once per call and acts on its message on the caller's thread, where
 * App may be changed. A finished download leads straight to an install thread with a mailbox of
 * its own, so one accepted offer passes through here twice. The offer, the downloading and
 * installing flags and the receiver in app.update tell the dialog and the next check what is going
 * on, so each ending has to clear the ones it set. The new build's side only writes the marker the
 * old one waits for.
 */
#include "updater/update_step.h"

#include <cstdlib>
#include <system_error>
#include <thread>

#include "app/app.h"
#include "base/ending_threads.h"
#include "base/overloaded.h"
#include "base/text/text_lookup.h"
#include "platform/build_info.h"
#include "platform/child_process.h"
#include "platform/gui_shell.h"
#include "platform/run_log.h"
#include "update/private_folder.h"
#include "update/update_server.h"
#include "updater/update_install.h"
#include "updater/updates_dialog.h"

namespace orvane {

namespace {

constexpr const char* kSaveFirstText = "Save or close the documents with changes first, then install the update.";

// Documents may have been changed while the download ran, so they are looked at again here. With
// unsaved work, or no known program folder, the download is removed and the offer dropped, and the
// user has to ask for the update again.
void start_install(App& app, DownloadedUpdate download) {
    const std::optional<std::filesystem::path> folder = platform::exe_directory();
    if (!folder || !app.unsaved_document_indices(0, app.docs.documents.size()).empty()) {
        (void)clear_own_entry(download.folder);
        app.update.offer.reset();
        app.queue_message(translate(kSaveFirstText));
        return;
    }
    app.update.installing = true;
    auto mailbox = std::make_shared<UpdateMailbox>();
    const InstallTexts texts{translate("The update could not be installed."),
                             translate("The new version did not start (Windows may have blocked it). Orvane kept the "
                                       "version you have.")};
    if (const std::optional<std::string> no_thread =
            process_ending_threads().try_start([folder = *folder, download = std::move(download), texts, mailbox] {
                install_update_thread(folder, download, texts, mailbox);
            }))
        mailbox->send(UpdateInstallFailed{texts.failed + "\n\n" + *no_thread});
    // The caller has already cleared the old receiver, so this one stays set for the next polls.
    app.update.receiver = std::move(mailbox);
}

// The new build runs: this one ends, unless work is unsaved after all; then the usual
// questions come first.
void end_for_the_new_build(App& app, platform::ShellHost* gui) {
    const std::vector<size_t> unsaved = app.unsaved_document_indices(0, app.docs.documents.size());
    if (unsaved.empty()) std::exit(0);
    // The files are already swapped at this point; only the state of this run is put back, so that
    // the questions about unsaved work can be asked.
    app.update.installing = false;
    app.update.offer.reset();
    app.run.quit_pending = true;
    app.docs.close_queue.clear();
    // View ids are queued instead of indices, because closing one document shifts the indices of
    // those after it.
    for (size_t i : unsaved) app.docs.close_queue.push_back(app.docs.documents[i].view_id);
    if (gui) gui->cancel_close();
}

}  // namespace

void take_update_message(App& app, platform::ShellHost* gui) {
    if (!app.update.receiver) return;
    std::optional<UpdateMessage> message = app.update.receiver->take();
    if (!message) {
        // Nothing else may cause a frame while a thread works, so the next look at the mailbox is
        // asked for here, 0.2 s on.
        app.want_frame_after(0.2);
        return;
    }
    // The receiver is cleared before the message is handled, because the handler for a finished
    // download sets a new one. Clearing it afterwards would lose the install thread's answer.
    app.update.receiver.reset();
    std::visit(Overloaded{
                   [&](UpdateOffer& offer) {
                       // The build number is read before the offer is moved into the app.
                       app.update.status = "build " + std::to_string(offer.build) + " available";
                       app.update.offer = std::move(offer);
                       open_updates_dialog(app);
                   },
                   [&](UpdateUpToDate&) {
                       app.update.status = "up to date";
                       if (app.update.check_manual)
                           app.queue_message(translate("Orvane is up to date") + "\n\n" + translate("Version") +
                                             " 0.1.0 (" + translate("build") + " " + kBuildNumber +
                                             ")");
                   },
                   [&](UpdateCheckFailed& failed) {
                       app.update.status = "check failed: " + failed.text;
                       // A run with frozen settings leaves the run log alone.
                       if (!app.run.settings_frozen) append_run_log_line("update check failed: " + failed.text);
                       if (app.update.check_manual)
                           app.queue_message(translate("Could not check for updates.") + "\n\n" + failed.text);
                       else  // the check at start has no box: the status bar says it, once
                           app.messages.status = translate("Could not check for updates.") + " — " + failed.text;
                   },
                   [&](UpdateDownloadFailed& failed) {
                       app.update.downloading = false;
                       app.update.offer.reset();
                       app.queue_message(translate("The update could not be installed.") + "\n\n" + failed.text);
                   },
                   [&](DownloadedUpdate& download) {
                       app.update.downloading = false;
                       start_install(app, std::move(download));
                   },
                   [&](UpdateInstallStarted&) { end_for_the_new_build(app, gui); },
                   [&](UpdateInstallFailed& failed) {
                       app.update.installing = false;
                       app.update.offer.reset();
                       app.queue_message(std::move(failed.text));
                   },
               },
               *message);
    // Set again only when a handler started another thread, which needs polling in its turn.
    if (app.update.receiver) app.want_frame_after(0.2);
}

void confirm_after_update(App& app) {
    if (!app.run.after_update) return;
    // The token is taken out of the app, so later calls return at once and the marker, which the
    // old build deletes on seeing it, is not written a second time.
    const std::string token = std::move(*app.run.after_update);
    app.run.after_update.reset();
    if (const std::optional<std::filesystem::path> folder = platform::exe_directory())
        write_update_confirmation(*folder, token);
}

}  // namespace orvane
