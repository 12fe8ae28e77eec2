#include "files/open_by_kind.h"

#include "io/flat/raster_open.h"
#include "model/document_open.h"

namespace orvane {

Result<OpenedFile> open_file_by_kind(const std::filesystem::path& path) {
    if (!is_camera_raw_path(path)) return open_document_file(path);
    Result<Document> developed = open_file_as_smart_object(path);
    if (!developed) return std::move(developed).error();
    OpenedFile opened;
    opened.document = std::move(*developed);
    return opened;
}

Result<Document> load_document_model(const std::filesystem::path& path) {
    Result<OpenedFile> opened = open_file_by_kind(path);
    if (!opened) return std::move(opened).error();
    return std::move(opened->document);  // the import notes are for a view, which a run has not
}

}  // namespace orvane
