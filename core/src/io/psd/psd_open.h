#pragma once
// Opening ".psd" and ".psb" files: the document reader first, and only when it refuses
// the file the lenient section reader, whose flatter document carries its own warnings
// and, last, the reason the first reader gave.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "io/psd/psd_reader.h"
#include "model/format_table.h"

namespace orvane {

// The file's stem as the name ("Untitled" without one). I/O errors as they come.
Result<PsdRead> open_psd_document(const std::filesystem::path& path);

Result<PsdRead> assemble_psd_document(std::span<const uint8_t> bytes, const std::optional<std::string>& name);

// The format-table row of a Photoshop format: it reads (warnings and patterns returned,
// nothing registered) and has no file picture of its own. Writing is another row's part.
FileFormat psd_file_format(std::string name, std::vector<std::string> extensions);

}  // namespace orvane
