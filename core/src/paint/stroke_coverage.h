#pragma once
// The stroke's coverage so far, one float per pixel in 256 × 256 tiles. A tile the stroke
// reaches is not zeroed whole: its rows are zeroed band by band (kTileBandRows rows) as dabs
// first reach them, since a small dab's stroke crossing a tile touches a few of its bands.
// Read from outside, a tile is always whole: what is still unset is zeroed first.
#include <cstdint>
#include <unordered_map>

#include "pixels/tile_map.h"
#include "pixels/unfilled_tile.h"

namespace orvane {

class StrokeCoverage {
public:
    StrokeCoverage() = default;
    // A copy shares the tiles until either writes; neither keeps its last tile at hand.
    StrokeCoverage(const StrokeCoverage& other);
    StrokeCoverage& operator=(const StrokeCoverage& other);
    StrokeCoverage(StrokeCoverage&& other) noexcept;
    StrokeCoverage& operator=(StrokeCoverage&& other) noexcept;

    // A tile taken for writing: its floats (a copy of a shared tile still pending in `fill`)
    // and the set of its bands zeroed so far, which ready_rows completes before a write.
    struct Taken {
        UnfilledTile<kMaskTileFloats> fill;
        uint32_t* zeroed = nullptr;
    };
    Taken take(int32_t tx, int32_t ty);

    // Zeroes the bands of tile rows [y0, y1) not zeroed yet and marks them zeroed.
    static void ready_rows(float* tile, uint32_t& zeroed, int32_t y0, int32_t y1);

    // The whole tile (null when absent), its unset bands zeroed first. Not to be called while
    // dabs are being stamped.
    const float* tile(int32_t tx, int32_t ty) const;

    void clear();

private:
    mutable MaskTiles tiles_;
    // Tiles absent here were zeroed whole.
    mutable std::unordered_map<TileCoord, uint32_t, TileCoordHash> zeroed_;
    // The tile last taken, the stroke's own: most dabs fall in the tile of the one before.
    struct Last {
        TileCoord at;
        float* floats = nullptr;
        uint32_t* zeroed = nullptr;
    };
    mutable Last last_;
};

}  // namespace orvane
