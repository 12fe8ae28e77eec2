/*
 * Saves chosen rows of a colour tile in bands and later writes them back or exchanges them, with
 * sets of bands passed as bit masks. reserve makes room and marks bands as kept, and copy_in must
 * then fill them before swap_with, write_into or row use them.
 */
#include "pixels/tile_row_bands.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orvane {

uint32_t TileRowBands::bands_of_rows(int32_t y0, int32_t y1) {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, kTileSize);
    if (y1 <= y0) return 0;
    const int32_t b0 = y0 / kTileBandRows, b1 = (y1 - 1) / kTileBandRows;
    // Shifting a 32-bit value by 32 is undefined, hence the separate full mask. Rows [20, 40) of a
    // tile that tall give b0 = 1, b1 = 2 and 7 & ~1 = 6.
    const uint32_t upto = b1 + 1 >= 32 ? ~0u : (1u << (b1 + 1)) - 1u;
    return upto & ~((1u << b0) - 1u);
}

uint32_t TileRowBands::reserve(uint32_t mask) {
    // Bands already kept are left out, so keep does not overwrite their earlier rows.
    const uint32_t added = mask & ~kept_;
    for (int32_t b = 0; b < kTileBands; ++b)
        if (added >> b & 1u) bands_[size_t(b)].resize(kTileBandFloats);
    kept_ |= added;
    return added;
}

void TileRowBands::copy_in(uint32_t mask, const float* tile) {
    for (int32_t b = 0; b < kTileBands; ++b)
        if (mask >> b & 1u)
            std::memcpy(bands_[size_t(b)].data(), tile + size_t(b) * kTileBandFloats, kTileBandFloats * sizeof(float));
}

void TileRowBands::swap_with(float* tile) {
    for (int32_t b = 0; b < kTileBands; ++b)
        if (kept_ >> b & 1u) {
            float* rows = tile + size_t(b) * kTileBandFloats;
            // Swapping makes the call its own inverse: a second one restores both sides.
            std::swap_ranges(rows, rows + kTileBandFloats, bands_[size_t(b)].data());
        }
}

void TileRowBands::write_into(float* tile) const {
    for (int32_t b = 0; b < kTileBands; ++b)
        if (kept_ >> b & 1u)
            std::memcpy(tile + size_t(b) * kTileBandFloats, bands_[size_t(b)].data(), kTileBandFloats * sizeof(float));
}

uint64_t TileRowBands::bytes() const {
    return uint64_t(std::popcount(kept_)) * kTileBandFloats * sizeof(float);
}

}  // namespace orvane
