#pragma once
// A tile taken for writing whose pixels are not in place yet: the whole-tile copy of a
// shared tile (or the zeroing of a new one) is left to `fill`, so that it can run where the
// tile is next worked on, on the pool beside other tiles, instead of on the thread that
// takes it.
#include <cstring>
#include <memory>

#include "base/recycled_memory.h"
#include "pixels/tile_map.h"

namespace orvane {

template <size_t N>
struct UnfilledTile {
    float* floats = nullptr;
    std::shared_ptr<const TileBuffer<N>> from;  // copied in when set
    bool zero = false;                          // zeroed when set
    bool pending() const { return from || zero; }
    void fill() const { fill_floats(0, N); }
    // The floats [first, first + count) of the fill, for filling one tile in parts side by side.
    void fill_floats(size_t first, size_t count) const {
        if (from)
            std::memcpy(floats + first, from->floats() + first, count * sizeof(float));
        else if (zero)
            std::memset(floats + first, 0, count * sizeof(float));
    }
};

// tile_mut of a TileMap or MaskTiles with the copy or zeroing handed back undone. Until the
// caller fills it, the tile's floats are unset: nothing may read or copy the tile before.
template <class Map>
auto tile_mut_unfilled(Map& map, int32_t tx, int32_t ty) {
    using Tile = typename Map::Tile;
    UnfilledTile<sizeof(Tile::data) / sizeof(float)> out;
    std::shared_ptr<Tile> now = map.shared_tile(tx, ty);
    // Held by the map and here alone: written in place through tile_mut, which also marks
    // the store's content as changed for the bounds kept with it.
    if (now && now.use_count() == 2) {
        now.reset();
        out.floats = map.tile_mut(tx, ty);
        return out;
    }
    // Made without running its constructor, which would zero every float.
    std::shared_ptr<Tile> made = std::allocate_shared<Tile>(UnsetRecyclingAllocator<Tile>());
    out.floats = made->floats();
    if (now)
        out.from = std::move(now);
    else
        out.zero = true;
    map.put_tile(tx, ty, std::move(made));
    return out;
}

}  // namespace orvane
