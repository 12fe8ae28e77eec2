#pragma once
// The PNG row filters (None, Sub, Up, Average, Paeth) and the choice among them that
// libpng makes when every filter is allowed: the filter whose output bytes, read as signed
// values, have the smallest sum of magnitudes, the earlier filter on a tie. The choice for
// a row depends on that row and the one above only, so rows can be filtered on the pool.
#include <cstddef>
#include <cstdint>
#include <span>

namespace orvane {

// The filters a row may use, as libpng's masks (PNG_FILTER_NONE …).
inline constexpr uint8_t kPngFilterNone = 0x08;
inline constexpr uint8_t kPngFilterSub = 0x10;
inline constexpr uint8_t kPngFilterUp = 0x20;
inline constexpr uint8_t kPngFilterAverage = 0x40;
inline constexpr uint8_t kPngFilterPaeth = 0x80;
inline constexpr uint8_t kPngAllFilters = 0xF8;

// The filters libpng keeps of `wanted` for an image of this size: a single row has no
// row above to predict from, a single column no pixel to the left.
uint8_t png_filters_for_size(uint8_t wanted, uint32_t width, uint32_t height);

// Filters `row` (the row's bytes in file order) against `above` (the previous row's,
// all zero for the first row) into `out`: the filter type byte, then row.size() bytes.
// `bpp` is the bytes per pixel, at least 1; `filters` a non-empty mask of the above.
void png_filter_row(std::span<const uint8_t> row, std::span<const uint8_t> above, size_t bpp, uint8_t filters,
                    std::span<uint8_t> out);

}  // namespace orvane
