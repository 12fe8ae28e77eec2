#include "paint/stroke_coverage.h"

#include <cstring>

#include "pixels/tile_row_bands.h"

namespace orvane {

namespace {

constexpr uint32_t kAllBands = kTileBands == 32 ? ~0u : (1u << kTileBands) - 1u;

}  // namespace

StrokeCoverage::Taken StrokeCoverage::take(int32_t tx, int32_t ty) {
    Taken out;
    out.fill = tile_mut_unfilled(tiles_, tx, ty);
    if (out.fill.zero) {
        // Left unset: ready_rows zeroes the bands the dabs reach.
        out.fill.zero = false;
        uint32_t& bands = zeroed_[TileCoord{tx, ty}];
        bands = 0;
        out.zeroed = &bands;
        return out;
    }
    const auto at = zeroed_.find(TileCoord{tx, ty});
    if (at != zeroed_.end()) out.zeroed = &at->second;
    return out;
}

void StrokeCoverage::ready_rows(float* tile, uint32_t& zeroed, int32_t y0, int32_t y1) {
    const uint32_t missing = TileRowBands::bands_of_rows(y0, y1) & ~zeroed;
    if (missing == 0) return;
    for (int32_t b = 0; b < kTileBands; ++b)
        if (missing >> b & 1u)
            std::memset(tile + size_t(b) * kTileBandRows * kTileSize, 0, sizeof(float) * kTileBandRows * kTileSize);
    zeroed |= missing;
}

const float* StrokeCoverage::tile(int32_t tx, int32_t ty) const {
    const auto at = zeroed_.find(TileCoord{tx, ty});
    if (at == zeroed_.end()) return tiles_.tile(tx, ty);
    if (at->second != kAllBands) ready_rows(tiles_.tile_mut(tx, ty), at->second, 0, kTileSize);
    return tiles_.tile(tx, ty);
}

void StrokeCoverage::clear() {
    tiles_.clear();
    zeroed_.clear();
}

}  // namespace orvane
