#pragma once
// Exporting a document to the format its path's extension names: the seven flat formats
// from the flattened document, PDF through the PDF writer, the native and Photoshop
// formats through the writers those modules register. Every file is replaced atomically.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "pixels/dense_buffer.h"
#include "io/icc/icc_working_space.h"
#include "model/document.h"
#include "base/result.h"

namespace orvane {

struct ExportOptions {
    uint8_t jpeg_format = 1;       // 0 Baseline, 1 Baseline Optimized, 2 Progressive
    uint8_t jpeg_scans = 3;        // progressive scans (read only for format 2)
    uint8_t bit_depth = 0;         // 16 or more: 16-bit PNG and TIFF
    uint8_t tiff_compression = 0;  // 1 LZW, 2 Deflate (both with the predictor), else none
    uint8_t profile_policy = 2;    // 2: when not sRGB; other even values never; odd always
    std::optional<uint8_t> jpeg_quality;  // 0 … 12; absent = 10
    bool omit_metadata = false;    // no EXIF, and encode_jpeg's large_image off
};

enum class ExportFormat : uint8_t { Png = 0, Jpeg = 1, Tiff = 2, WebP = 3, Bmp = 4, Gif = 5, Tga = 6 };

// "png", "jpg"/"jpeg", "tif"/"tiff", "webp", "bmp", "gif", "tga" (any case).
std::optional<ExportFormat> export_format_from_path(const std::filesystem::path& path);

// The document's "resolution" as a float when it parses whole and is above 0, else 72.
float document_export_dpi(const Document& doc);

// Whether the profile policy embeds a profile for this working space.
bool export_embeds_profile(uint8_t profile_policy, WorkingSpace space);

// "mode" is "Grayscale" and every pixel with alpha above 0 has equal R, G, B at 8 bits
// (or 16 bits).
bool is_grey_export(const std::map<std::string, std::string>& info, const DenseBuffer& flat, bool sixteen_bit);

// Writers of the layered formats, installed by their modules at start-up. Until one is
// installed its extensions fail as unsupported.
using DocumentFileWriter = std::function<Status(const Document&, const std::filesystem::path&)>;
void register_native_document_writer(DocumentFileWriter writer);  // ".orvane"
void register_psd_document_writer(DocumentFileWriter writer);     // ".psd", ".psb"

// The bytes a flat export writes (before they go to the file).
Result<std::vector<uint8_t>> encode_flat_export(const Document& doc, ExportFormat format,
                                                const ExportOptions& options);

Status export_document(const Document& doc, const std::filesystem::path& path, const ExportOptions& options);
Status export_document_default(const Document& doc, const std::filesystem::path& path);

}  // namespace orvane
