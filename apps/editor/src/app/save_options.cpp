/*
 * Maps stored settings and a path's extension to writer options and a dialog number, with a
 * fallback for values outside the known ones.
 */
#include "app/save_options.h"

#include <algorithm>

#include "canvas/doc_view.h"

namespace orvane {

uint8_t jpeg_format_kind(int32_t stored_format) {
    if (stored_format == 0) return 0;
    // So 4 gives kind 2, while 1, 2, 9 or a negative value gives kind 1.
    return stored_format >= 3 && stored_format <= 5 ? 2 : 1;
}

uint8_t jpeg_scan_count(int32_t stored_format) {
    return stored_format >= 3 && stored_format <= 5 ? uint8_t(stored_format) : uint8_t(3);
}

ExportOptions jpeg_export_options(int32_t stored_format, uint8_t quality) {
    ExportOptions options;
    options.jpeg_format = jpeg_format_kind(stored_format);
    options.jpeg_scans = jpeg_scan_count(stored_format);
    // Quality is capped at 12, so 200 becomes 12; a low value passes unchanged.
    options.jpeg_quality = std::min<uint8_t>(quality, 12);
    return options;
}

ExportOptions tiff_export_options(uint8_t compression) {
    ExportOptions options;
    options.tiff_compression = compression;
    return options;
}

uint8_t options_dialog_for_path(const std::string& path) {
    const std::string ext = file_extension_of(path);
    if (ext == "jpg" || ext == "jpeg") return 1;
    if (ext == "tif" || ext == "tiff") return 2;
    return 0;
}

}  // namespace orvane
