#pragma once
// The JPEG options dialog's size estimate: the document is flattened once into a reduced
// sample (about a million pixels as a grid of 64 × 64 tiles) with what the profile and
// EXIF segments add; each estimate encodes only the sample and scales the result.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/document.h"
#include "base/result.h"

namespace orvane {

struct JpegPreparedImage {
    std::vector<uint8_t> pixels;  // RGB of the sample
    uint32_t width = 0;
    uint32_t height = 0;
    double scale = 1.0;          // image pixels ÷ sample pixels
    uint64_t icc_overhead = 0;   // bytes the embedded profile adds
    uint64_t exif_overhead = 0;  // bytes of the APP1 segment an export inserts
    bool grey = false;
    bool large_image = false;    // the full image's longer side is at least 1300
};

// Never fails: a profile or EXIF block that cannot be made counts 0.
JpegPreparedImage prepare_jpeg_export(const Document& doc);

// The sample of an RGB image (all of it up to 4,000,000 pixels) and the profile's
// overhead; exif overhead 0 and grey false.
JpegPreparedImage jpeg_estimate_sample(std::span<const uint8_t> rgb, uint32_t width, uint32_t height,
                                       std::optional<std::span<const uint8_t>> icc_profile);

// The estimated file size in bytes, or the encoder's error.
Result<uint64_t> estimate_jpeg_size(const JpegPreparedImage& prepared, uint8_t quality, uint8_t format, uint8_t scans);

}  // namespace orvane
