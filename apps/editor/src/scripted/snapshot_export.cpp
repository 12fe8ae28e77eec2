#include "scripted/snapshot_export.h"

#include <new>

#include "base/memory_limits.h"
#include "files/export_depth.h"
#include "io/raster_export.h"

namespace orvane {

std::string export_document_for_snapshot(const Document& doc, const std::filesystem::path& path) {
    try {
        Status st = export_document(doc, path, keeping_document_depth(ExportOptions{}, doc));
        return st ? std::string() : st.error().english_message();
    } catch (const std::bad_alloc&) {
        // Only the export's own buffers are gone; the documents are untouched.
        return not_enough_memory_error().english_message();
    }
}

}  // namespace orvane
