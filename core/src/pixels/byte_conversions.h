#pragma once
// Float lists to bytes and back, element by element, with the rounding and clamping each
// stored form uses: pattern and brush-tip images, mask planes, exported planes, the 32-bit
// channels of layered files, and the nearest entry of a palette.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvane {

// b / 255.
std::vector<float> bytes_to_unit_floats(std::span<const uint8_t> bytes);
// Tips are stored inverted (full coverage black): 255 − round(clamp(v, 0, 1) × 255), NaN as 0.
std::vector<uint8_t> brush_tip_bytes(std::span<const float> coverage);
// round(clamp(v, 0, 1) × 255), NaN as 0.
std::vector<uint8_t> plane_to_bytes(std::span<const float> plane);
// round(v × 255) clamped to 0 … 255 afterwards; nothing when no value is above 0.
std::optional<std::vector<uint8_t>> plane_export_bytes(std::span<const float> plane);

// A big-endian IEEE float sample in linear light to an sRGB byte: clamped to 0 … 1,
// encoded, round(e × 255). One byte per whole 4-byte sample.
std::vector<uint8_t> float32_channel_to_bytes(std::span<const uint8_t> channel);

// The index of the palette entry nearest (r, g, b) by the squared distance
// (b − pb)² + ((g − pg)² + (r − pr)²); the first of equal entries wins, 0 for an empty palette.
size_t nearest_palette_index(float r, float g, float b, std::span<const std::array<float, 3>> palette);

}  // namespace orvane
