/*
 * Exports a document for a state snapshot, doing the encoding early where it can.
 * stream_snapshot_export may attach a JPEG encoder to the pending open request; SnapshotExport
 * then starts encoding a flat format on its own thread, and finish() collects the bytes and writes
 * the file. Whatever cannot go that way is exported in one call by export_document_for_snapshot.
 * Both ways keep the document's depth and turn errors into English text.
 */
#include "scripted/snapshot_export.h"

#include <deque>
#include <new>
#include <system_error>

#include "base/write_failure_message.h"
#include "base/memory_limits.h"
#include "files/export_depth.h"
#include "io/atomic_file.h"
#include "io/raster_export.h"
#include "io/streamed_jpeg_export.h"
#include "app/app.h"
#include "model/format_table.h"

namespace orvane {

namespace {

// The flat format whose own row writes this path (a row put in its place is left to write).
std::optional<ExportFormat> flat_row_format(const std::filesystem::path& path) {
    // The path must name a flat format, and the table's row for it must still carry that format's
    // own name. A replaced row has another name, gives none here and so goes through
    // export_document.
    const std::optional<ExportFormat> format = export_format_from_path(path);
    const std::shared_ptr<const FileFormat> row = format_for_writing(path);
    if (!format || !row) return std::nullopt;
    for (const FlatFormatEntry& entry : flat_format_entries())
        if (entry.export_format == *format && entry.name == row->name) return format;
    return std::nullopt;
}

Result<std::vector<uint8_t>> encode_for_snapshot(const Document& doc, ExportFormat format,
                                                 StreamedJpegExport* streamed) {
    try {
        const ExportOptions options = keeping_document_depth(ExportOptions{}, doc);
        // When the streamed encoding yields nothing usable, control falls through to a full
        // encoding of the finished document.
        if (streamed && format == ExportFormat::Jpeg)
            if (auto made = finish_streamed_jpeg_export(doc, *streamed, options)) return std::move(*made);
        return encode_flat_export(doc, format, options);
    } catch (const std::bad_alloc&) {
        // Caught on the encoding thread and returned as a result; otherwise the future would throw
        // it again from get(), which finish() calls outside its try block.
        return not_enough_memory_error();
    }
}

}  // namespace

std::string export_document_for_snapshot(const Document& doc, const std::filesystem::path& path) {
    try {
        Status st = export_document(doc, path, keeping_document_depth(ExportOptions{}, doc));
        return st ? std::string() : english_write_failure_message(st.error());
    } catch (const std::bad_alloc&) {
        // Only the export's own buffers are gone; the documents are untouched.
        return not_enough_memory_error().english_message();
    }
}

std::shared_ptr<StreamedJpegExport> stream_snapshot_export(App& app, const std::filesystem::path& path,
                                                           bool has_steps) {
    std::deque<FileRequest>& requests = app.files.file_requests;
    // A path without a flat format gives an empty optional, which also differs from Jpeg and so
    // ends here.
    if (has_steps || requests.size() != 1 || requests.front().kind != FileRequest::Kind::Open ||
        requests.front().replace_view || flat_row_format(path) != ExportFormat::Jpeg)
        return nullptr;
    auto streamed = std::make_shared<StreamedJpegExport>(ExportOptions{});
    // The request and the caller share the encoder, so it lives until both have let it go.
    requests.front().watcher = streamed;
    return streamed;
}

SnapshotExport::SnapshotExport(const Document& doc, std::filesystem::path path,
                               std::shared_ptr<StreamedJpegExport> streamed)
    : doc_(doc), path_(std::move(path)), streamed_(std::move(streamed)) {
    const std::optional<ExportFormat> format = flat_row_format(path_);
    if (!format) return;
    try {
        // The thread uses this object's members through the captured pointer, so the object must
        // stay where it is; the deleted copy operations see to that.
        bytes_ = std::async(std::launch::async,
                            [this, f = *format] { return encode_for_snapshot(doc_, f, streamed_.get()); });
    } catch (const std::system_error&) {
        // Without a thread finish() exports the whole way.
    }
}

SnapshotExport::~SnapshotExport() {
    // The thread may still be reading doc_ and streamed_, so they must not go away before it ends.
    if (bytes_ && bytes_->valid()) bytes_->wait();
}

std::string SnapshotExport::finish() {
    if (!bytes_ || !bytes_->valid()) return export_document_for_snapshot(doc_, path_);
    // Waits for the thread and empties the future, so a second finish() finds it no longer valid
    // and exports the whole way. A failed encoding returns before the file is touched.
    Result<std::vector<uint8_t>> bytes = bytes_->get();
    if (!bytes.ok()) return english_write_failure_message(bytes.error());
    try {
        const Status st = write_file_atomically(path_, *bytes);
        return st ? std::string() : english_write_failure_message(st.error());
    } catch (const std::bad_alloc&) {
        return not_enough_memory_error().english_message();
    }
}

}  // namespace orvane
