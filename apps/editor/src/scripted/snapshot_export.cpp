#include "scripted/snapshot_export.h"

#include "io/raster_export.h"

namespace orvane {

std::string export_document_for_snapshot(const Document& doc, const std::filesystem::path& path) {
    Status st = export_document_default(doc, path);
    return st ? std::string() : st.error().user_message();
}

}  // namespace orvane
