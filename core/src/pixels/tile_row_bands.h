#pragma once
// The old rows of one colour tile that a writer in place is about to change, kept in bands
// of kTileBandRows rows: a brush stroke keeps what its dabs touch instead of a copy of the
// whole tile, and its undo step exchanges the bands with the tile's rows.
#include <array>
#include <cstdint>
#include <vector>

#include "base/recycled_memory.h"
#include "pixels/tile_map.h"

namespace orvane {

inline constexpr int32_t kTileBandRows = 16;
inline constexpr int32_t kTileBands = kTileSize / kTileBandRows;
inline constexpr size_t kTileBandFloats = size_t(kTileBandRows) * kTileSize * 4;
static_assert(kTileBands <= 32, "a band set is a 32-bit mask");

class TileRowBands {
public:
    // The bands holding tile rows [y0, y1) (tile-local, clamped to the tile).
    static uint32_t bands_of_rows(int32_t y0, int32_t y1);

    // Makes room for the bands of `mask` not kept yet and hands back those (their floats are
    // unset until copy_in fills them): the room is made on one thread, the copy may run on
    // the pool beside other tiles.
    uint32_t reserve(uint32_t mask);
    // Copies the bands of `mask` (reserved) from the tile's floats.
    void copy_in(uint32_t mask, const float* tile);

    // reserve and copy_in at once; the bands newly kept.
    uint32_t keep(uint32_t mask, const float* tile) {
        const uint32_t added = reserve(mask);
        copy_in(added, tile);
        return added;
    }

    uint32_t kept() const { return kept_; }
    // Tile-local row y as kept, or null when its band is not kept.
    const float* row(int32_t y) const {
        const int32_t b = y / kTileBandRows;
        if (!(kept_ >> b & 1u)) return nullptr;
        return bands_[size_t(b)].data() + size_t(y % kTileBandRows) * kTileSize * 4;
    }

    // Exchanges every kept band with the same rows of `tile`.
    void swap_with(float* tile);
    // Writes every kept band over the same rows of `tile`.
    void write_into(float* tile) const;
    uint64_t bytes() const;

private:
    std::array<UnsetFloats, size_t(kTileBands)> bands_;
    uint32_t kept_ = 0;
};

}  // namespace orvane
