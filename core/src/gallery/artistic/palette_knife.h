#pragma once
// Palette Knife: the brightness of each pixel becomes the most frequent brightness of its
// n × n window (one to three passes), its colour the window's mean colour at that
// brightness, optionally softened by a weighted cross.
#include <cstdint>
#include <span>
#include <vector>

#include "gallery/gallery_buffer.h"

namespace orvane {

// The most frequent byte of each n × n window (n div 2 before, n − 1 − n div 2 after,
// positions clamped), the smallest byte winning ties. Under a raised stop flag rows may
// stay zero (the caller checks the flag).
std::vector<uint8_t> mode_filter_u8(std::span<const uint8_t> plane, int32_t width, int32_t height, int32_t n);

// Mode passes of a stroke detail: 4 − min(detail, 3), and 3 for detail 0.
uint32_t palette_knife_passes(uint32_t detail);

GalleryPixels apply_palette_knife(const GalleryBuffer& buffer, uint32_t size, uint32_t detail,
                                  uint32_t softness);

}  // namespace orvane
