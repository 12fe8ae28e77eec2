#pragma once
// Colour helpers the gallery filters share: the straight 8-bit channels of a premultiplied
// pixel and the recolouring of a colour to a new brightness.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orvane {

using Rgb8i = std::array<int32_t, 3>;

// The straight colour channel c / a × 255, rounded half away from zero, clamped to
// 0 … 255; 0 when a ≤ 0.
int32_t straight_byte(float c, float a);

// The colour with its HSV value replaced by `value` (0 … 255), in integer steps; a grey
// colour becomes (value, value, value).
Rgb8i replace_hsv_value(const Rgb8i& colour, uint32_t value);

// A table of three-component entries, `width` × `height` of them with `stride` entries per row.
struct GalleryColourTable {
    std::span<const float> values;  // 3 floats per entry
    size_t width = 0;
    size_t stride = 0;
    size_t height = 0;
};
// Component k (0 … 2) of the entry at column x, row y, both clamped into the table; a table
// without rows or columns, or an entry its values do not hold, reads 0.
float gallery_table_component(const GalleryColourTable& table, int64_t x, int64_t y, size_t k);

}  // namespace orvane
