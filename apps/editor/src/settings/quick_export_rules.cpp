/*
 * Derives export names from the document's name and converts a percentage to the encoder's scale.
 * Results depend on the arguments alone; no file is touched.
 */
#include "settings/quick_export_rules.h"

#include <algorithm>
#include <cmath>

namespace orvane {

std::string_view quick_export_extension(uint64_t format) {
    switch (std::min<uint64_t>(format, 2)) {
        case 0: return "png";
        case 1: return "jpg";
        default: return "gif";
    }
}

std::string without_file_name_forbidden_characters(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos) kept += c;
    return kept;
}

std::string quick_export_stem(std::string_view document_name) {
    const size_t dot = document_name.rfind('.');
    // The extension is cut before the characters are filtered. A dot at index 0 does not count, so
    // ".png" stays whole, while "a.b.psd" gives "a.b".
    if (dot != std::string_view::npos && dot > 0) document_name = document_name.substr(0, dot);
    return without_file_name_forbidden_characters(document_name);
}

std::string quick_export_file_name(std::string_view document_name, uint64_t format) {
    return quick_export_stem(document_name) + "." + std::string(quick_export_extension(format));
}

std::string quick_export_assets_folder(std::string_view document_name) {
    return quick_export_stem(document_name) + "-assets";
}

uint8_t quick_export_jpeg_quality(uint8_t quality) {
    // Dividing as double keeps the fraction for the rounding: 50 gives 6, and 4 gives 0.48 and so
    // 0.
    const double scaled = std::round(double(quality) / 100.0 * 12.0);
    return uint8_t(std::clamp(scaled, 0.0, 255.0));
}

}  // namespace orvane
