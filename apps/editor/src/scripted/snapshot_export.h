#pragma once
// The export a state snapshot makes of the active document before it is built.
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "model/document.h"

namespace orvane {

// Exports the document to the path's format; the error text, or empty on success.
std::string export_document_for_snapshot(const Document& doc, const std::filesystem::path& path);

// An export begun while the snapshot's picture is still being made and saved: a flat
// format's bytes are encoded on a thread of their own, and the file is written only by
// finish(), called once the picture is saved, so a run whose picture fails writes no
// export. Other formats are exported whole by finish(). Nothing may change the document
// until finish() (or the destructor, which waits and writes nothing).
class SnapshotExport {
public:
    SnapshotExport(const Document& doc, std::filesystem::path path);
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
    std::optional<std::future<Result<std::vector<uint8_t>>>> bytes_;
};

}  // namespace orvane
