#include "scripted/snapshot_export.h"

#include <new>
#include <system_error>

#include "base/memory_limits.h"
#include "files/export_depth.h"
#include "io/atomic_file.h"
#include "io/raster_export.h"
#include "model/format_table.h"

namespace orvane {

namespace {

// The flat format whose own row writes this path (a row put in its place is left to write).
std::optional<ExportFormat> flat_row_format(const std::filesystem::path& path) {
    const std::optional<ExportFormat> format = export_format_from_path(path);
    const std::shared_ptr<const FileFormat> row = format_for_writing(path);
    if (!format || !row) return std::nullopt;
    for (const FlatFormatEntry& entry : flat_format_entries())
        if (entry.export_format == *format && entry.name == row->name) return format;
    return std::nullopt;
}

Result<std::vector<uint8_t>> encode_for_snapshot(const Document& doc, ExportFormat format) {
    try {
        return encode_flat_export(doc, format, keeping_document_depth(ExportOptions{}, doc));
    } catch (const std::bad_alloc&) {
        return not_enough_memory_error();
    }
}

}  // namespace

std::string export_document_for_snapshot(const Document& doc, const std::filesystem::path& path) {
    try {
        Status st = export_document(doc, path, keeping_document_depth(ExportOptions{}, doc));
        return st ? std::string() : st.error().english_message();
    } catch (const std::bad_alloc&) {
        // Only the export's own buffers are gone; the documents are untouched.
        return not_enough_memory_error().english_message();
    }
}

SnapshotExport::SnapshotExport(const Document& doc, std::filesystem::path path) : doc_(doc), path_(std::move(path)) {
    const std::optional<ExportFormat> format = flat_row_format(path_);
    if (!format) return;
    try {
        bytes_ = std::async(std::launch::async, [this, f = *format] { return encode_for_snapshot(doc_, f); });
    } catch (const std::system_error&) {
        // Without a thread finish() exports the whole way.
    }
}

SnapshotExport::~SnapshotExport() {
    if (bytes_ && bytes_->valid()) bytes_->wait();
}

std::string SnapshotExport::finish() {
    if (!bytes_ || !bytes_->valid()) return export_document_for_snapshot(doc_, path_);
    Result<std::vector<uint8_t>> bytes = bytes_->get();
    if (!bytes.ok()) return bytes.error().english_message();
    try {
        const Status st = write_file_atomically(path_, *bytes);
        return st ? std::string() : st.error().english_message();
    } catch (const std::bad_alloc&) {
        return not_enough_memory_error().english_message();
    }
}

}  // namespace orvane
