#pragma once
// A small picture as 8-bit RGBA: what file thumbnails and layer previews are made of.
#include <cstdint>
#include <vector>

namespace orvane {

// width × height × 4 bytes, rows from the top, RGBA with straight alpha.
struct ThumbnailImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
    friend bool operator==(const ThumbnailImage&, const ThumbnailImage&) = default;
};

}  // namespace orvane
