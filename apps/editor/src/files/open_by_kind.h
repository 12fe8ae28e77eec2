#pragma once
// Which reader opens a file the user opens as a document: a camera-raw file becomes one
// smart-object layer holding the developed picture (so it can be developed again);
// every other file goes through the format table (Photoshop and package files by their
// extension in any case, flat images by extension or content).
#include <filesystem>

#include "base/result.h"
#include "model/format_table.h"

namespace orvane {

// The opened document with its import notes; the reader's error unchanged.
Result<OpenedFile> open_file_by_kind(const std::filesystem::path& path);

// The same keeping only the document: the automation runs open their files so, one after
// another without a view, exactly as File > Open would (camera raw as a smart object).
Result<Document> load_document_model(const std::filesystem::path& path);

}  // namespace orvane
