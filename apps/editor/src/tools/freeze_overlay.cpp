/*
 * Shrinks the mask in one pass over its values, keeping each block's maximum as alpha; a zero size
 * or a mask shorter than width × height gives an empty picture.
 */
#include "tools/freeze_overlay.h"

#include <algorithm>

namespace orvane {

FreezeOverlayPixels freeze_overlay_pixels(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height,
                                          uint32_t max_side) {
    FreezeOverlayPixels out;
    if (width == 0 || height == 0 || max_side == 0 || mask.size() < size_t(width) * height) return out;
    const uint32_t longer = std::max(width, height);
    // Rounded up: a longer side of 10000 with 4096 allowed gives 3, and so a picture side of 3334.
    const uint32_t k = (longer + max_side - 1) / max_side;
    out.width = (width + k - 1) / k;
    out.height = (height + k - 1) / k;
    out.rgba.assign(size_t(out.width) * out.height * 4, 0);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = mask.data() + size_t(y) * width;
        uint8_t* dst = out.rgba.data() + size_t(y / k) * out.width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t a = uint8_t(row[x] / 2);
            uint8_t& px = dst[size_t(x / k) * 4 + 3];
            // A zero alpha stops here too, so blocks without frozen values stay fully transparent.
            if (a <= px) continue;
            px = a;
            dst[size_t(x / k) * 4] = 255;
        }
    }
    return out;
}

}  // namespace orvane
