#pragma once
// The choices a save or export hands to a format's writer. The flat formats read them;
// the layered formats (the package, PDF) ignore them.
#include <cstdint>
#include <optional>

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

}  // namespace orvane
