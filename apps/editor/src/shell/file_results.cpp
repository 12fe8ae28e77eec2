#include "base/text/text_lookup.h"
#include "platform/gui_shell.h"
#include "platform/system.h"
#include "app/app.h"
#include "canvas/document_windows.h"

namespace orvane {

void App::start_next_file_job() {
    while (!files.file_job) {
        if (files.file_requests.empty()) return;
        FileRequest req = std::move(files.file_requests.front());
        files.file_requests.pop_front();
        auto slot = std::make_shared<FileResultSlot>();
        std::function<FileJobResult()> work;
        uint64_t edits = 0;
        if (req.kind == FileRequest::Kind::Open) {
            auto open = files.file_handlers.open;
            work = [open, path = req.path, watcher = req.watcher] {
                ScopedJpegOpenWatcher watching(watcher.get());
                return open(path);
            };
        } else {
            // The document is named by its view id, looked up now: a closed view's
            // request is dropped, and a moved tab is still the same document.
            auto index = index_of_view(req.view);
            if (!index || !docs.documents[*index].session) continue;
            // A further window of the document may hold it now: the copy is the document's.
            take_document_into_view(docs.documents, *index);
            DocumentCopy copy = docs.documents[*index].session->copy_for_save();
            edits = docs.documents[*index].session->edit_count();
            auto save = files.file_handlers.save;
            work = [save, copy = std::move(copy), req] {
                return save(copy, req.save_kind, req.layer, req.path, req.options);
            };
        }
        if (auto err = submit_file_job(make_file_job(std::move(work), slot))) {
            queue_message(*err);
            continue;
        }
        files.file_job = FileJobInFlight{slot, std::move(req), edits};
    }
}

void App::poll_file_jobs(platform::ShellHost* gui) {
    for (;;) {
        start_next_file_job();
        if (!files.file_job) return;
        std::optional<FileJobResult> result;
        if (run.settings_frozen) {
            result = files.file_job->slot->wait_take();
        } else {
            auto polled = files.file_job->slot->try_take();
            if (!polled) return;  // still running; the next frame asks again
            result = std::move(*polled);
        }
        FileJobInFlight job = std::move(*files.file_job);
        files.file_job.reset();
        if (result && result->from_worker_thread) ++files.background_io;
        handle_file_result(std::move(job), std::move(result), gui);
        if (gui) gui->request_repaint();
    }
}

void App::handle_file_result(FileJobInFlight job, std::optional<FileJobResult> result, platform::ShellHost* gui) {
    const FileRequest& req = job.request;
    const std::string failed = translate("The file could not be read or written.");
    if (req.kind == FileRequest::Kind::Open) {
        const std::string shown_path = platform::lossy_utf8(req.path);
        constexpr const char* kFailedEnglish = "The file could not be read or written.";
        if (!result) {
            files.open_failures.push_back(shown_path + ": " + kFailedEnglish);
            queue_message(shown_path + "\n" + failed);
            return;
        }
        if (!result->ok || !result->opened || !result->opened->session) {
            files.open_failures.push_back(shown_path + ": " +
                                          (result->english_error.empty() ? kFailedEnglish : result->english_error));
            queue_message(shown_path + "\n" + (result->error.empty() ? failed : result->error));
            return;
        }
        OpenedDocument& opened = *result->opened;
        DocView view = open_document_view(std::move(opened.session), std::nullopt);
        view.source_path = opened.path;
        if (is_layered_document_path(opened.path)) view.path = opened.path;
        view.import_warnings = opened.import_notes;
        if (!opened.import_notes.empty()) {
            std::string joined;
            for (size_t i = 0; i < opened.import_notes.size(); ++i) {
                if (i) joined += "\n";
                joined += translate_filled(opened.import_notes[i]);
            }
            queue_message(std::move(joined));
        }
        std::optional<size_t> replace = req.replace_view ? index_of_view(*req.replace_view) : std::nullopt;
        if (replace) {
            DocView& old = docs.documents[*replace];
            view.view_id = old.view_id;
            view.document_id = old.document_id;
            view.window_link = old.window_link;
            view.shared_window = old.shared_window;
            old = std::move(view);
        } else {
            add_document(std::move(view));
        }
        if (!run.settings_frozen) push_recent_file(run.settings, req.path);
        return;
    }

    // Save.
    if (!result) {
        queue_message(failed);
        return;
    }
    if (!result->ok) {
        queue_message(result->error);
        return;
    }
    if (req.save_kind != SaveKind::Save) {
        messages.status = translate("Exported") + " " + req.path;
        return;
    }
    auto index = index_of_view(req.view);
    if (index) {
        // The path belongs to the document, wherever its record went meanwhile.
        take_document_into_view(docs.documents, *index);
        DocView& view = docs.documents[*index];
        // An edit made while the job wrote its copy is not in the file: keep the mark.
        const bool unchanged = view.session && view.session->edit_count() == job.edit_count_at_copy;
        set_document_path_after_save(view, req.path, unchanged);
    }
    if (!run.settings_frozen) push_recent_file(run.settings, req.path);
    messages.status = translate("Saved") + " " + req.path;

    close_after_save(gui, req.view);
}

void App::close_after_save(platform::ShellHost* gui, uint64_t view_id) {
    // Only when this view heads the close queue, and only when the save cleared its
    // changed mark. An edit made meanwhile, or a flat file that cannot hold the layers,
    // leaves changes a close would lose: the document stays open and a quit ends here.
    if (docs.close_queue.empty() || docs.close_queue.front() != view_id) return;
    std::erase(docs.close_queue, view_id);
    const std::optional<size_t> index = index_of_view(view_id);
    if (index && docs.documents[*index].session && docs.documents[*index].session->changed()) {
        if (run.quit_pending) {
            docs.close_queue.clear();
            run.quit_pending = false;
        }
        return;
    }
    if (!run.quit_pending) {
        if (index) close_document(*index);
    } else if (docs.close_queue.empty()) {
        save_settings_unless_frozen();
        run.quit_confirmed = true;
        if (gui) gui->request_close();
    }
}

}  // namespace orvane
