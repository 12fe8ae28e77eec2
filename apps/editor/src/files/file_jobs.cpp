#include "files/file_jobs.h"

#include <deque>
#include <new>
#include <optional>
#include <thread>

#include "base/ending_threads.h"
#include "base/write_failure_message.h"
#include "base/memory_limits.h"
#include "canvas/core_session.h"
#include "files/export_depth.h"
#include "files/open_by_kind.h"
#include "io/raster_export.h"
#include "layers/render_layer_alone.h"
#include "model/document_open.h"
#include "model/pattern_registration.h"
#include "base/text/text_lookup.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

void FileResultSlot::deliver(FileJobResult result) {
    {
        std::lock_guard lock(mutex_);
        if (done_) return;
        result_ = std::move(result);
        done_ = true;
    }
    cv_.notify_all();
    platform::wake_frame_loop();
}

void FileResultSlot::close_without_result() {
    {
        std::lock_guard lock(mutex_);
        if (done_) return;
        done_ = true;
    }
    cv_.notify_all();
    platform::wake_frame_loop();
}

std::optional<std::optional<FileJobResult>> FileResultSlot::try_take() {
    std::lock_guard lock(mutex_);
    if (!done_) return std::nullopt;
    return std::move(result_);
}

std::optional<FileJobResult> FileResultSlot::wait_take() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return done_; });
    return std::move(result_);
}

namespace {

struct Worker {
    std::mutex mutex;
    std::deque<std::function<void()>> jobs;
    bool started = false;  // a worker runs; the next one starts once it has ended
};

Worker& worker() {
    static Worker* w = new Worker;  // lives for the process, like its threads
    return *w;
}

// Works the queue off in order, then ends: the process's keeper joins it, and the next job
// starts another.
void worker_main() {
    platform::set_current_thread_name("orvane-file");
    Worker& w = worker();
    for (;;) {
        std::function<void()> job;
        {
            const std::lock_guard lock(w.mutex);
            if (w.jobs.empty()) {
                w.started = false;
                return;
            }
            job = std::move(w.jobs.front());
            w.jobs.pop_front();
        }
        job();
    }
}

FileJobResult not_supported(const std::string&) {
    FileJobResult r;
    r.error = translate("The file could not be read or written.");
    return r;
}

}  // namespace

std::optional<std::string> submit_file_job(std::function<void()> job) {
    Worker& w = worker();
    const std::lock_guard lock(w.mutex);
    if (!w.started) {
        if (std::optional<std::string> no_thread = process_ending_threads().try_start(worker_main)) return no_thread;
        w.started = true;
    }
    w.jobs.push_back(std::move(job));
    return std::nullopt;
}

std::function<void()> make_file_job(std::function<FileJobResult()> work, std::shared_ptr<FileResultSlot> slot) {
    return [work = std::move(work), slot = std::move(slot)]() {
        // The slot is closed empty whatever happens inside, so the GUI never waits
        // for an answer that cannot come.
        struct CloseOnExit {
            FileResultSlot* s;
            ~CloseOnExit() { s->close_without_result(); }
        } guard{slot.get()};
        FileJobResult r;
        try {
            r = work();
        } catch (const std::bad_alloc&) {
            // The job worked on its own copy: what ran out of memory was only the job, and
            // every open document is as it was.
            r = FileJobResult{};
            r.error = not_enough_memory_error().user_message();
            r.english_error = not_enough_memory_error().english_message();
        } catch (...) {
            return;  // ended without an answer: the GUI reports the failed file
        }
        r.from_worker_thread = !platform::is_main_thread();
        slot->deliver(std::move(r));
    };
}

FileJobHandlers default_file_job_handlers() {
    FileJobHandlers h;
    h.open = [](const std::string& path) {
        FileJobResult r;
        Result<OpenedFile> opened = open_file_by_kind(std::filesystem::path(path));
        if (!opened) {
            r.error = opened.error().user_message();
            r.english_error = opened.error().english_message();
            return r;
        }
        r.ok = true;
        r.opened = std::make_shared<OpenedDocument>();
        r.opened->session = std::make_unique<CoreDocumentSession>(std::move(opened->document));
        r.opened->path = path;
        r.opened->import_notes = std::move(opened->warnings);
        // Only an open that succeeded brings the file's patterns into the library.
        add_opened_patterns(std::move(opened->patterns));
        return r;
    };
    h.save = [](const DocumentCopy& copy, SaveKind kind, uint64_t layer, const std::string& path,
                const ExportOptions& options) {
        // A copy of another kind of session holds no core document.
        const Document* doc = document_of_copy(copy);
        if (!doc) return not_supported(path);
        FileJobResult r;
        // One layer is written alone, at the canvas's size with its pixels in place.
        std::optional<Document> alone;
        if (kind == SaveKind::ExportLayer) {
            Result<Document> rendered = render_layer_alone_at_canvas(EditSession(doc->clone()), LayerId{layer});
            if (!rendered) {
                r.error = rendered.error().user_message();
                return r;
            }
            alone = std::move(*rendered);
            doc = &*alone;
        }
        const ExportOptions kept = keeping_document_depth(options, *doc);
        if (Status written = export_document(*doc, std::filesystem::path(path), kept); !written) {
            r.error = write_failure_message(written.error());
            return r;
        }
        r.ok = true;
        return r;
    };
    return h;
}

}  // namespace orvane
