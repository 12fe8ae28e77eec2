#pragma once
// The per-pixel walk over the tiles of two maps that both merges use: every listed tile
// becomes a new tile, built on the pool from the base tile's pixels (zeros where the
// base has none) and the top tile's pixels (zeros where the top has none).
#include <cstring>
#include <optional>
#include <vector>

#include "base/cancel_flag.h"
#include "base/parallel.h"
#include "pixels/tile_map.h"

namespace orvane {

// Returns `base` with every tile of `coords` rebuilt. `make_pixel_fn(coord)` gives either
// nothing (the tile is kept as it is) or a callable fn(float* d, const float* t, size_t p)
// that updates the four floats d (starting as the base pixel) from the top pixel t, p
// being the pixel's index in the tile. The result is not pruned. Once the stop flag named
// for this thread is raised (base/cancel_flag.h), the tiles still to come are kept as the
// base has them.
template <class MakePixelFn>
TileMap merge_tile_pairs(const TileMap& base, const TileMap& top, const std::vector<TileCoord>& coords,
                         MakePixelFn&& make_pixel_fn) {
    TileMap result = base;
    const ColorTileRef zeros = make_zero_tile<kColorTileFloats>();
    const CancelCheck stop;
    auto tiles = parallel_collect(coords.size(), [&](size_t i) -> ColorTileRef {
        if (stop()) return nullptr;
        const TileCoord c = coords[i];
        auto fn = make_pixel_fn(c);
        if (!fn) return nullptr;
        const ColorTileRef b = base.shared_tile(c.tx, c.ty);
        const ColorTileRef t = top.shared_tile(c.tx, c.ty);
        auto out = b ? copy_tile(*b) : make_zero_tile<kColorTileFloats>();
        const float* tp = (t ? t : zeros)->floats();
        float* dp = out->floats();
        for (size_t p = 0; p < size_t(kTileSize) * kTileSize; ++p) (*fn)(dp + p * 4, tp + p * 4, p);
        return out;
    });
    for (size_t i = 0; i < coords.size(); ++i)
        if (tiles[i]) result.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    return result;
}

// The coordinates held by either map, row by row, each once.
std::vector<TileCoord> union_tile_coords(const TileMap& a, const TileMap& b);

}  // namespace orvane
