#pragma once
// Tiles of a TileMap taken for writing whose copy (of a tile someone else also holds) or
// zeroing (of a tile the map did not have) is made band by band, kTileBandRows rows at a
// time, as the writer first reaches their rows, instead of whole at the first write: a
// small dab reaches a few rows of a tile, and the rows it reads and writes are then the ones
// just filled. Until fill_all, the other bands of a taken tile are unset, so nothing may read
// or copy the map before.
#include <cstdint>
#include <memory>
#include <vector>

#include "pixels/tile_map.h"

namespace orvane {

class LazyTileFills {
public:
    LazyTileFills() = default;
    // A copy starts with nothing to fill: the source's tiles are filled first, so that no two
    // owners ever fill one tile.
    LazyTileFills(const LazyTileFills& other);
    LazyTileFills& operator=(const LazyTileFills& other);
    LazyTileFills(LazyTileFills&& other) noexcept;
    LazyTileFills& operator=(LazyTileFills&& other) noexcept;
    // What is still unset is filled: a holder of a taken tile never sees unset floats.
    ~LazyTileFills();

    // The floats of tile (tx, ty) of `map` for writing its rows [y0, y1) (tile-local): a tile
    // the map alone holds as it is; a shared or absent one as a new block whose bands are
    // copied from the old tile (or zeroed) as their rows are first taken. A taken tile that
    // another holder took from the map since is filled whole first, then taken anew.
    float* take_rows(TileMap& map, int32_t tx, int32_t ty, int32_t y0, int32_t y1);

    // Fills every band not filled yet of every taken tile still alive; the map may be read
    // afterwards. Many bands are filled on the pool. Asked after every dab: nothing to fill
    // costs no call.
    void fill_all() {
        if (!entries_.empty()) fill_pending();
    }
    bool pending() const { return !entries_.empty(); }

private:
    struct Entry {
        TileCoord at;
        // The block taken, and its floats: alive and the same floats means the same block.
        std::weak_ptr<ColorTile> block;
        float* floats = nullptr;
        std::shared_ptr<const ColorTile> from;  // null: zeroed
        uint32_t filled = 0;
    };
    void fill_pending();
    static void fill_bands(const Entry& e, uint32_t bands);
    Entry* find(const TileCoord& at);
    void drop(Entry* e);

    mutable std::vector<Entry> entries_;  // mutable: a copy fills its source's tiles
    size_t last_ = 0;                     // where the last find hit: most writes fall in the tile before
};

}  // namespace orvane
