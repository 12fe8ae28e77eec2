#pragma once
// Exporting a document to the format its path's extension names, through the writer of
// that format's row in the format table: the seven flat formats from the flattened
// document, PDF through the PDF writer, the package through its own writer. Every file is
// replaced atomically.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "io/flat/image_decode.h"
#include "pixels/dense_buffer.h"
#include "io/icc/icc_working_space.h"
#include "model/document.h"
#include "model/export_options.h"
#include "base/result.h"

namespace orvane {

enum class ExportFormat : uint8_t { Png = 0, Jpeg = 1, Tiff = 2, WebP = 3, Bmp = 4, Gif = 5, Tga = 6 };

// A flat format: how it is written, how its content is recognised, the name of its row
// and its extensions.
struct FlatFormatEntry {
    ExportFormat export_format;
    FlatImageFormat content;
    std::string name;
    std::vector<std::string> extensions;
};
// PNG, JPEG, TIFF, WebP, GIF, BMP, TGA: "png", "jpg"/"jpeg", "tif"/"tiff", "webp", "gif",
// "bmp", "tga".
const std::vector<FlatFormatEntry>& flat_format_entries();

// The flat format of the path's extension (any case).
std::optional<ExportFormat> export_format_from_path(const std::filesystem::path& path);

// The document's "resolution" as a float when it parses whole and is above 0, else 72.
float document_export_dpi(const Document& doc);

// Whether the profile policy embeds a profile for this working space.
bool export_embeds_profile(uint8_t profile_policy, WorkingSpace space);

// "mode" is "Grayscale" and every pixel with alpha above 0 has equal R, G, B at 8 bits
// (or 16 bits).
bool is_grey_export(const std::map<std::string, std::string>& info, const DenseBuffer& flat, bool sixteen_bit);

// The bytes a flat export writes (before they go to the file).
Result<std::vector<uint8_t>> encode_flat_export(const Document& doc, ExportFormat format,
                                                const ExportOptions& options);

// The encoder settings a JPEG export of a width × height canvas takes from its options.
struct JpegExportSettings {
    uint8_t quality = 10;  // 0 … 12
    uint8_t format = 1;
    bool large_image = false;
    friend bool operator==(const JpegExportSettings&, const JpegExportSettings&) = default;
};
JpegExportSettings jpeg_export_settings(const ExportOptions& options, uint32_t width, uint32_t height);

class StreamedJpegExport;
// The JPEG export of a document (as encode_flat_export makes it, byte for byte) from the
// encoding streamed while the JPEG it was opened from decoded; none when that encoding does
// not stand for it: another JPEG kind or settings, rows that did not all come, or pixels
// that are no longer exactly the opened tiles of one plain layer. The caller then exports
// as usual.
std::optional<Result<std::vector<uint8_t>>> finish_streamed_jpeg_export(const Document& doc,
                                                                        StreamedJpegExport& streamed,
                                                                        const ExportOptions& options);

// The writers of the flat formats' rows and of PDF's.
Status write_flat_export(const Document& doc, ExportFormat format, const std::filesystem::path& path,
                         const ExportOptions& options);
Status write_pdf_export(const Document& doc, const std::filesystem::path& path);

// The writer of the first row that lists the path's extension; "unsupported export
// extension: " and the path when no row writes it.
Status export_document(const Document& doc, const std::filesystem::path& path, const ExportOptions& options);
Status export_document_default(const Document& doc, const std::filesystem::path& path);

// Gives the rows of the "psd" and "psb" extensions the PSD writer (save_psd_document),
// keeping whatever else they hold; called after those rows are in the table.
void register_psd_document_writer();

}  // namespace orvane
