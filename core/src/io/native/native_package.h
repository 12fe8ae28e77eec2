#pragma once
// The program's own layered document file, ".orvane": a ZIP archive of "manifest.json",
// one member per stored tile, the nested packages of smart objects, "exif.bin" and a PNG
// thumbnail. Saving goes through a temporary file that replaces the target only when the
// whole package is written; opening checks every size and count it is given before
// allocating for it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "io/native/native_decode_budget.h"
#include "io/native/native_manifest.h"
#include "io/native/zip_archive.h"
#include "model/document.h"
#include "base/result.h"

namespace orvane {

// Canvas sides a package may declare.
inline constexpr uint32_t kNativeMaxSide = 30000;
// Longer side of the stored thumbnail.
inline constexpr uint32_t kNativeThumbnailSide = 256;
// Largest "manifest.json" and "exif.bin" the reader accepts.
inline constexpr uint64_t kNativeMaxManifestBytes = uint64_t(256) << 20;
inline constexpr uint64_t kNativeMaxExifBytes = uint64_t(64) << 20;

// Writes the package to a temporary file beside the target and renames it over the
// target. On any failure the target is untouched and the temporary file removed.
Status save_native_document(const Document& doc, const std::filesystem::path& path);

// The package written to a sink (the save puts an 8 KiB buffer before the file).
Status write_native_file(const Document& doc, ZipSink& out);
// The package appended to a byte buffer (a smart object's embedded document).
Status write_native_bytes(const Document& doc, std::vector<uint8_t>& out);

// Reads a package file; the document is named after the file's stem. What it may claim
// in memory is default_native_decode_budget(), or `budget_bytes`.
Result<Document> open_native_document(const std::filesystem::path& path);
Result<Document> open_native_document(const std::filesystem::path& path, uint64_t budget_bytes);
// Reads a package held in memory; the document keeps its stored name.
Result<Document> read_native_bytes(std::span<const uint8_t> bytes);
Result<Document> read_native_bytes(std::span<const uint8_t> bytes, uint64_t budget_bytes);

// The stored "thumbnail.png" bytes (not decoded), none when the package has none.
Result<std::optional<std::vector<uint8_t>>> read_native_thumbnail(const std::filesystem::path& path);
// The same from a package's bytes.
Result<std::optional<std::vector<uint8_t>>> read_native_thumbnail_bytes(std::span<const uint8_t> bytes);

// The manifest of a document as the writer stores it (copies of its records).
Manifest build_native_manifest(const Document& doc);

// The same operations inside a package that is itself `nesting` packages deep (the layer
// members use them for smart objects).
Status write_native_bytes_nested(const Document& doc, std::vector<uint8_t>& out, int nesting);
Result<Document> read_native_bytes_nested(std::span<const uint8_t> bytes, int nesting, NativeDecodeBudget& budget);

}  // namespace orvane
