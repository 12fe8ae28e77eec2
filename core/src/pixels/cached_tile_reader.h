#pragma once
// Pixel reads that keep the tile they last looked up: reads that walk along a row or
// around a point mostly fall in one tile, so the table is asked once a tile rather than
// once a read. Each thread keeps its own reader.
#include <climits>
#include <cstdint>

#include "pixels/pixel.h"
#include "pixels/tile_map.h"

namespace orvane {

class CachedTileReader {
public:
    explicit CachedTileReader(const TileMap& source) : source_(&source) {}

    // The stored pixel, transparent zero where the tile is absent, as TileMap::read_pixel.
    Rgba operator()(int32_t x, int32_t y) {
        const int32_t tx = tile_of(x), ty = tile_of(y);
        if (tx != tx_ || ty != ty_) {
            tx_ = tx;
            ty_ = ty;
            floats_ = source_->tile(tx, ty);
        }
        if (!floats_) return {};
        const float* p = floats_ + (size_t(in_tile(y)) * kTileSize + in_tile(x)) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    }

private:
    const TileMap* source_;
    int32_t tx_ = INT32_MIN, ty_ = INT32_MIN;
    const float* floats_ = nullptr;
};

}  // namespace orvane
