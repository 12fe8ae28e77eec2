#pragma once
// Opening a document from a file through the format table (model/format_table.h): the
// row is chosen by the extension first, then by the content.
#include <filesystem>

#include "base/result.h"
#include "model/document.h"
#include "model/file_names.h"
#include "model/format_table.h"

namespace orvane {

// The document and the import notes of the row that opens the path; its errors are
// returned unchanged, and a path no row opens fails as format_for_opening says.
Result<OpenedFile> open_document_file(const std::filesystem::path& path);

// The same without the import notes.
Result<Document> open_document_by_extension(const std::filesystem::path& path);

// A new 8-bit document of the opened file's size holding it as one smart-object layer
// (id 1, named after the file), with its information map and EXIF bytes.
Result<Document> open_file_as_smart_object(const std::filesystem::path& path);

}  // namespace orvane
