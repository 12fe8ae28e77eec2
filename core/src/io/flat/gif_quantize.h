#pragma once
// Reducing RGBA pixels to a GIF palette: up to 256 entries (one of them kept for
// transparency when a pixel is transparent), exact when the image has few enough
// colours, otherwise a weighted median cut over 15-bit colour bins, each pixel then
// mapped to its nearest palette colour. Deterministic: no randomness, no pool.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvane {

struct GifPalette {
    std::vector<std::array<uint8_t, 3>> colors;  // 1 … 256 entries
    std::optional<uint8_t> transparent_index;
};

struct QuantizedImage {
    GifPalette palette;
    std::vector<uint8_t> indices;  // one per pixel, rows top to bottom
};

// Pixels with alpha below 128 become the transparent entry; the others are opaque.
QuantizedImage quantize_rgba_for_gif(std::span<const uint8_t> rgba, uint32_t width, uint32_t height);

}  // namespace orvane
