#pragma once
// The file formats the program knows, one row each: the extensions that name it, how its
// content is recognised, and its reader, writer and file picture, each absent where the
// format has none. Opening, saving, exporting and file thumbnails all find their format
// here. The rows are written by io at start-up (install_core_file_services); the levels
// below io use them without knowing it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "model/document.h"
#include "model/export_options.h"
#include "model/pattern_library.h"
#include "model/thumbnail_image.h"

namespace orvane {

// What a reader returns: the document, the notes of what its import could not keep, and
// the patterns the file carries, which the user's open adds to the library
// (add_opened_patterns) once it has succeeded.
struct OpenedFile {
    Document document;
    std::vector<std::string> warnings;
    std::vector<Pattern> patterns;
};

// A row's reader and file picture get the whole file's bytes when the row was found by
// content, and nothing when it was found by extension (they read the file themselves).
using FileReader = std::function<Result<OpenedFile>(const std::filesystem::path&, std::span<const uint8_t> content)>;
using FileWriter = std::function<Status(const Document&, const std::filesystem::path&, const ExportOptions&)>;
using FilePicture =
    std::function<Result<std::optional<ThumbnailImage>>(const std::filesystem::path&, std::span<const uint8_t> content)>;

struct FileFormat {
    std::string name;                     // "PNG", "Camera raw", "Orvane package", …
    std::vector<std::string> extensions;  // lower case, without the dot
    // True when the bytes are a file of this format. A row with a sniff opens the files it
    // recognises; a row without one opens the files of its extensions.
    std::function<bool(std::span<const uint8_t> bytes)> sniff;
    FileReader read;
    FileWriter write;  // saving and exporting alike; the file is replaced atomically
    // The picture the file carries or is, as 8-bit RGBA; none (or no function): the
    // thumbnail is rendered from the opened document.
    FilePicture thumbnail;
};

// Appends the row, or replaces the row of the same name where it stands.
void add_file_format(FileFormat format);
// Forgets every row (tests).
void clear_file_formats();
// The rows in their order.
std::vector<std::shared_ptr<const FileFormat>> file_formats();

// Which rows may open a path, by its extension alone: "psd"/"psb" and "orvane" only the
// row that reads that extension; every other path (and one without extension) a row that
// reads its extension without a sniff, else the rows that recognise the content.
enum class DocumentReaderKind { Psd, Native, Raster };
DocumentReaderKind reader_kind_for_path(const std::filesystem::path& path);

// The row that opens a file (one with a reader) and the bytes it was recognised in (empty
// when it was found by extension). Fails with "unsupported file extension: " and the path
// when no row may read it, with the file's I/O error when the content must be read and
// cannot be, and with an image error when no row recognises the content.
struct FormatForOpening {
    std::shared_ptr<const FileFormat> format;
    std::vector<uint8_t> content;
};
Result<FormatForOpening> format_for_opening(const std::filesystem::path& path);

// The first row that lists the path's extension and writes; none when no row does.
std::shared_ptr<const FileFormat> format_for_writing(const std::filesystem::path& path);

}  // namespace orvane
