#pragma once
// The open and save requests waiting, the one job in flight and the job handlers.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/file_jobs.h"

namespace orvane {

struct FileJobInFlight {
    std::shared_ptr<FileResultSlot> slot;
    FileRequest request;
    uint64_t edit_count_at_copy = 0;  // Save: the document's edit count when copied
};

struct FileWork {
    std::deque<FileRequest> file_requests;
    std::optional<FileJobInFlight> file_job;
    uint64_t background_io = 0;
    // Every file that did not open in this run, "path: reason" in English (windowless runs
    // name them on standard error).
    std::vector<std::string> open_failures;
    FileJobHandlers file_handlers = default_file_job_handlers();
    // The folder of the file dialog last answered with OK in this run: where a save or
    // export of a document without a file starts, as the system's dialogs remember it.
    std::optional<std::string> last_dialog_folder;
};

}  // namespace orvane
