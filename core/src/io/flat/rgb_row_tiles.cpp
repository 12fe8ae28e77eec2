/*
 * Cuts 8-bit RGB rows into float tiles while the decoder is still delivering them. start sizes the
 * grid, rows makes a tile row when its first line arrives and widens lines into it, and take_tiles
 * moves the result into a map. Calls to rows may overlap on several threads as long as they bring
 * different lines; start must come before them and take_tiles after the last has returned.
 */
#include "io/flat/rgb_row_tiles.h"

#include <algorithm>
#include <cstring>

#include "io/flat/widen_rows.h"

namespace orvane {

void RgbRowTiles::start(uint32_t width, uint32_t height) {
    width_ = width;
    height_ = height;
    cols_ = int32_t((uint64_t(width) + kTileSize - 1) / kTileSize);
    rows_ = int32_t((uint64_t(height) + kTileSize - 1) / kTileSize);
    tiles_.assign(size_t(cols_) * size_t(rows_), nullptr);
    // A once_flag cannot be reset, so each start needs a new array.
    made_ = std::make_unique<std::once_flag[]>(size_t(rows_));
}

void RgbRowTiles::make_tile_row(int32_t ty) {
    const bool whole_rows = uint64_t(ty + 1) * kTileSize <= height_;
    for (int32_t tx = 0; tx < cols_; ++tx) {
        const size_t index = size_t(ty) * size_t(cols_) + size_t(tx);
        ColorTileRef tile = ahead_ ? ahead_->take(index) : make_unset_tile<kColorTileFloats>();
        // Only edge tiles need zeros: the rows write every float of the others.
        const bool whole = whole_rows && uint64_t(tx + 1) * kTileSize <= width_;
        if (!whole) std::memset(tile->floats(), 0, kColorTileFloats * sizeof(float));
        tiles_[index] = std::move(tile);
    }
}

void RgbRowTiles::rows(uint32_t y, uint32_t count, const uint8_t* rgb, size_t stride) {
    for (uint32_t row = y; row < y + count; ++row, rgb += stride) {
        const int32_t ty = int32_t(row / kTileSize);
        // Threads arriving together wait here until one has made the tiles, so none writes through
        // a null reference.
        std::call_once(made_[size_t(ty)], [&] { make_tile_row(ty); });
        const size_t line = size_t(row % kTileSize) * kTileSize * 4;
        for (int32_t tx = 0; tx < cols_; ++tx) {
            const uint32_t x0 = uint32_t(tx) * kTileSize;
            const size_t n = std::min<uint32_t>(width_ - x0, kTileSize);
            widen_u8_pixels(rgb + size_t(x0) * 3, n, 3, tiles_[size_t(ty) * size_t(cols_) + size_t(tx)]->floats() + line);
        }
    }
}

TileMap RgbRowTiles::take_tiles() {
    TileMap map;
    for (int32_t ty = 0; ty < rows_; ++ty)
        for (int32_t tx = 0; tx < cols_; ++tx) {
            ColorTileRef& tile = tiles_[size_t(ty) * size_t(cols_) + size_t(tx)];
            // A tile row that received no line has null entries, which are left out.
            if (tile) map.put_tile(tx, ty, std::move(tile));
        }
    tiles_.clear();
    return map;
}

}  // namespace orvane
