/*
 * Hands out coverage tiles for writing without zeroing them whole, and keeps one bit set per such
 * tile telling which bands hold real values. A writer calls take, makes any pending copy, then
 * calls ready_rows for the rows it will touch, because a band outside the set holds leftover
 * floats. Reading through tile completes the set first. last_ holds raw pointers into the
 * containers, so copying, clearing and completing a tile all drop it.
 */
#include "paint/stroke_coverage.h"

#include <cstring>

#include "pixels/tile_row_bands.h"

namespace orvane {

namespace {

// Shifting a 32-bit value by 32 is undefined, so 32 bands need their own case; 8 bands would give
// 0xFF.
constexpr uint32_t kAllBands = kTileBands == 32 ? ~0u : (1u << kTileBands) - 1u;

}  // namespace

StrokeCoverage::StrokeCoverage(const StrokeCoverage& other) : tiles_(other.tiles_), zeroed_(other.zeroed_) {
    // The tiles are shared from here on: a write through the source's remembered pointer would
    // show in both copies.
    other.last_ = {};
}

StrokeCoverage& StrokeCoverage::operator=(const StrokeCoverage& other) {
    if (this != &other) {
        tiles_ = other.tiles_;
        zeroed_ = other.zeroed_;
        last_ = {};
        other.last_ = {};
    }
    return *this;
}

StrokeCoverage::StrokeCoverage(StrokeCoverage&& other) noexcept
    : tiles_(std::move(other.tiles_)), zeroed_(std::move(other.zeroed_)), last_(other.last_) {
    // A moved-from map has unspecified contents, so it is emptied explicitly.
    other.zeroed_.clear();
    other.last_ = {};
}

StrokeCoverage& StrokeCoverage::operator=(StrokeCoverage&& other) noexcept {
    if (this != &other) {
        tiles_ = std::move(other.tiles_);
        zeroed_ = std::move(other.zeroed_);
        last_ = other.last_;
        other.zeroed_.clear();
        other.last_ = {};
    }
    return *this;
}

StrokeCoverage::Taken StrokeCoverage::take(int32_t tx, int32_t ty) {
    Taken out;
    const TileCoord c{tx, ty};
    if (last_.floats && last_.at == c) {
        out.fill.floats = last_.floats;
        out.zeroed = last_.zeroed;
        return out;
    }
    out.fill = tile_mut_unfilled(tiles_, tx, ty);
    if (out.fill.zero) {
        // Left unset: ready_rows zeroes the bands the dabs reach.
        out.fill.zero = false;
        // The address of a map value survives later insertions and rehashing, so it can be handed
        // out and remembered.
        uint32_t& bands = zeroed_[c];
        bands = 0;
        out.zeroed = &bands;
    } else {
        const auto at = zeroed_.find(c);
        // Without an entry `zeroed` stays null: that tile needs no ready_rows.
        if (at != zeroed_.end()) out.zeroed = &at->second;
    }
    // A tile still to be copied in is not kept at hand until its copy is made.
    last_ = out.fill.from ? Last{} : Last{c, out.fill.floats, out.zeroed};
    return out;
}

void StrokeCoverage::ready_rows(float* tile, uint32_t& zeroed, int32_t y0, int32_t y1) {
    // Bands already in the set are skipped, as clearing them again would wipe coverage the stroke
    // has laid down.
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
    if (at->second != kAllBands) {
        last_ = {};  // a shared tile is copied here
        ready_rows(tiles_.tile_mut(tx, ty), at->second, 0, kTileSize);
    }
    return tiles_.tile(tx, ty);
}

void StrokeCoverage::clear() {
    tiles_.clear();
    zeroed_.clear();
    last_ = {};
}

}  // namespace orvane
