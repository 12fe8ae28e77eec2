#pragma once
// Background file work: one worker thread, "orvane-file", runs open and save jobs one
// at a time in the order sent; each job answers through its own result slot, which
// the GUI thread polls without blocking.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "canvas/document_session.h"
#include "io/flat/jpeg_open_watcher.h"
#include "model/export_options.h"

namespace orvane {

enum class SaveKind : uint8_t { Save = 0, Export = 1, ExportLayer = 2 };

// One queued request. Documents are named by their view id, never by a tab index,
// so closing or moving tabs cannot send a save to another document.
struct FileRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string path;
    std::optional<uint64_t> replace_view;  // Open (Revert): the view whose content it replaces
    SaveKind save_kind = SaveKind::Save;   // Save
    uint64_t layer = 0;                    // Save, ExportLayer
    ExportOptions options;                 // Save: the core's choices for the format's writer
    uint64_t view = 0;                     // Save: the view whose document is written
    // Open: sees a JPEG's rows as they decode (a run's export streamed beside the open).
    std::shared_ptr<JpegOpenWatcher> watcher;

    static FileRequest open(std::string path, std::optional<uint64_t> replace_view = std::nullopt) {
        FileRequest r;
        r.kind = Kind::Open;
        r.path = std::move(path);
        r.replace_view = replace_view;
        return r;
    }
    static FileRequest save(uint64_t view, SaveKind kind, std::string path, ExportOptions options = {},
                            uint64_t layer = 0) {
        FileRequest r;
        r.kind = Kind::Save;
        r.view = view;
        r.save_kind = kind;
        r.path = std::move(path);
        r.options = options;
        r.layer = layer;
        return r;
    }
};

// What an open job hands back.
struct OpenedDocument {
    std::unique_ptr<DocumentSession> session;
    std::string path;
    std::vector<std::string> import_notes;
    std::optional<std::string> kept_text;
};

struct FileJobResult {
    bool ok = false;
    std::string error;                      // a user message when not ok
    std::string english_error;              // the same in English, for standard error (may be empty)
    std::shared_ptr<OpenedDocument> opened;  // Open, ok
    bool from_worker_thread = false;
};

// The slot a job answers through: filled once, or closed without a result when the
// job ended without answering.
class FileResultSlot {
public:
    void deliver(FileJobResult result);
    void close_without_result();
    // Non-blocking: none while the job still runs.
    std::optional<std::optional<FileJobResult>> try_take();
    // Blocking (windowless runs only).
    std::optional<FileJobResult> wait_take();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::optional<FileJobResult> result_;
};

// The work of open and save jobs; replaceable for tests.
struct FileJobHandlers {
    std::function<FileJobResult(const std::string& path)> open;
    std::function<FileJobResult(const DocumentCopy& copy, SaveKind kind, uint64_t layer, const std::string& path,
                                const ExportOptions& options)>
        save;
};

// Opening and saving through the core's format table: a save or export writes the
// format its path's extension names (".orvane" the package), with the request's options.
FileJobHandlers default_file_job_handlers();

// Hands a job to the worker, starting it on first use. Returns an error text when the
// worker cannot be started or is gone. Any thread may call it.
std::optional<std::string> submit_file_job(std::function<void()> job);

// Runs `work` on the worker and answers through `slot`. A job that runs out of memory
// answers with the error "Not enough memory to read or write the file"; one that throws
// anything else or ends without an answer closes the slot empty.
std::function<void()> make_file_job(std::function<FileJobResult()> work, std::shared_ptr<FileResultSlot> slot);

}  // namespace orvane
