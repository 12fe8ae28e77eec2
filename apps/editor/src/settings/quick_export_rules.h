#pragma once
// What the Quick Export choices mean for the file it writes: its name, its extension and
// the encoder's JPEG quality.
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

// "png", "jpg" or "gif"; a format past 2 acts as 2.
std::string_view quick_export_extension(uint64_t format);

// The text without the characters file names cannot hold (/ \ : * ? " < > |).
std::string without_file_name_forbidden_characters(std::string_view text);

// The document's name without its last extension and without the characters file names
// cannot hold (/ \ : * ? " < > |).
std::string quick_export_stem(std::string_view document_name);

// The stem, a full stop and the format's extension.
std::string quick_export_file_name(std::string_view document_name, uint64_t format);

// The folder of the assets location beside the document: the stem and "-assets".
std::string quick_export_assets_folder(std::string_view document_name);

// The encoder's quality on its 0 … 12 scale: quality / 100 × 12, rounded (90 gives 11).
uint8_t quick_export_jpeg_quality(uint8_t quality);

}  // namespace orvane
