#pragma once
// Opening a document by its file name: the reader is chosen by the extension. The
// readers live in their own modules and register here once at start-up (the core is
// a static library, so a reader cannot rely on registering itself).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/document.h"
#include "base/result.h"

namespace orvane {

// What the Photoshop reader returns: the document and its import warnings.
struct PsdOpenResult {
    Document document;
    std::vector<std::string> warnings;
};

using PsdDocumentReader = std::function<Result<PsdOpenResult>(const std::filesystem::path&)>;
using DocumentReader = std::function<Result<Document>(const std::filesystem::path&)>;

// open_psd_document ("psd", "psb").
void register_psd_reader(PsdDocumentReader reader);
// open_native_document ("orvane").
void register_native_reader(DocumentReader reader);
// open_raster_image (every other extension and none; it recognises the content).
void register_raster_reader(DocumentReader reader);
// Forgets every registered reader (tests).
void clear_document_readers();

enum class DocumentReaderKind { Psd, Native, Raster };

// The last component's text after its last "." (invalid UTF-8 as U+FFFD), lower-cased
// in ASCII; none without a ".", when the only "." is the first character, or for "..".
std::optional<std::string> path_extension(const std::filesystem::path& path);
DocumentReaderKind reader_kind_for_path(const std::filesystem::path& path);
// The last component without its last extension; "Smart Object" without a component.
std::string smart_object_name_for_path(const std::filesystem::path& path);

// The reader of the extension's kind; its errors are returned unchanged. A kind whose
// reader is not registered fails with "unsupported file extension: " and the path.
Result<Document> open_document_by_extension(const std::filesystem::path& path);

// A new 8-bit document of the opened file's size holding it as one smart-object layer
// (id 1, named after the file), with its information map and EXIF bytes.
Result<Document> open_file_as_smart_object(const std::filesystem::path& path);

}  // namespace orvane
