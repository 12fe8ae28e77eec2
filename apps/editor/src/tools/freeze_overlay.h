#pragma once
// Liquify's freeze mask as the red picture drawn over the canvas, made at most 4096
// pixels on its longer side: a large layer's mask would otherwise ask for a texture past
// the renderer's limit and width × height × 4 bytes at once. The picture is stretched
// over the mask's whole rectangle, so it covers the same place on the screen.
#include <cstdint>
#include <vector>

namespace orvane {

inline constexpr uint32_t kFreezeOverlayMaxSide = 4096;

struct FreezeOverlayPixels {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;  // red, alpha half the mask's value
};

// `mask` holds width × height values row by row. Each picture pixel stands for a block
// of k × k mask values, k the smallest whole factor that brings the longer side within
// `max_side`, and takes the block's largest value so that no frozen stroke vanishes.
FreezeOverlayPixels freeze_overlay_pixels(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height,
                                          uint32_t max_side = kFreezeOverlayMaxSide);

}  // namespace orvane
