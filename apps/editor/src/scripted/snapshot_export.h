#pragma once
// The export a state snapshot makes of the active document before it is built.
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "model/document.h"

namespace orvane {

class App;
class StreamedJpegExport;

// A run with no steps that opens one file and exports as JPEG: the export encoded while the
// file decodes, set to watch that file's open (its request); none for any other run.
std::shared_ptr<StreamedJpegExport> stream_snapshot_export(App& app, const std::filesystem::path& path,
                                                           bool has_steps);

// Exports the document to the path's format; the error text, or empty on success.
std::string export_document_for_snapshot(const Document& doc, const std::filesystem::path& path);

// An export begun while the snapshot's picture is still being made and saved: a flat
// format's bytes are encoded on a thread of their own, and the file is written only by
// finish(), called once the picture is saved, so a run whose picture fails writes no
// export. Other formats are exported whole by finish(). Nothing may change the document
// until finish() (or the destructor, which waits and writes nothing). With `streamed`, the
// encoding made while the document's file decoded is taken when it stands for the export.
class SnapshotExport {
public:
    SnapshotExport(const Document& doc, std::filesystem::path path,
                   std::shared_ptr<StreamedJpegExport> streamed = nullptr);
    ~SnapshotExport();
    SnapshotExport(const SnapshotExport&) = delete;
    SnapshotExport& operator=(const SnapshotExport&) = delete;

    const Document& document() const { return doc_; }
    const std::filesystem::path& path() const { return path_; }
    // export_document_for_snapshot's text: the error, or empty once the file is written.
    std::string finish();

private:
    const Document& doc_;
    std::filesystem::path path_;
    std::shared_ptr<StreamedJpegExport> streamed_;
    std::optional<std::future<Result<std::vector<uint8_t>>>> bytes_;
};

}  // namespace orvane
