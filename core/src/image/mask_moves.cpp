/*
 * Shifts a mask by whole pixels or cuts it down to a rectangle, building a new MaskTiles and
 * leaving the input unchanged. Tiles that survive whole are handed on by reference; the others are
 * filled by copying runs of floats row by row. Shift arithmetic is done in 64 bits, and tiles
 * whose coordinates would not fit in 32 bits are dropped.
 */
#include "image/mask_moves.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/parallel.h"
#include "pixels/tile_region_ops.h"

namespace orvane {
namespace {

bool fits_i32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

MaskTiles shifted_mask(const MaskTiles& mask, int32_t dx, int32_t dy) {
    MaskTiles out;
    // A shift by whole tiles only renumbers them. The low-bit test and the arithmetic shift also
    // hold for negative offsets: -2 * kTileSize moves tiles by -2.
    if ((dx & (kTileSize - 1)) == 0 && (dy & (kTileSize - 1)) == 0) {
        for (const auto& [c, t] : mask.tiles()) {
            const int64_t tx = int64_t(c.tx) + (dx >> kTileShift), ty = int64_t(c.ty) + (dy >> kTileShift);
            if (fits_i32(tx) && fits_i32(ty)) (void)out.put_tile(int32_t(tx), int32_t(ty), t);
        }
        return out;
    }
    // Destination tiles reached by the moved squares of the source tiles.
    std::vector<TileCoord> dest;
    for (const auto& [c, t] : mask.tiles()) {
        // A moved square can straddle up to four tiles: a shift of (1, 0) reaches two across and
        // one down.
        const int64_t x0 = (int64_t(c.tx) << kTileShift) + dx, y0 = (int64_t(c.ty) << kTileShift) + dy;
        for (int64_t ty = y0 >> kTileShift; ty <= (y0 + kTileSize - 1) >> kTileShift; ++ty)
            for (int64_t tx = x0 >> kTileShift; tx <= (x0 + kTileSize - 1) >> kTileShift; ++tx)
                if (fits_i32(tx) && fits_i32(ty)) dest.push_back(TileCoord{int32_t(tx), int32_t(ty)});
    }
    // Neighbouring source tiles reach the same destinations, so duplicates are removed to have
    // each tile built once.
    std::sort(dest.begin(), dest.end());
    dest.erase(std::unique(dest.begin(), dest.end()), dest.end());
    auto tiles = parallel_collect(dest.size(), [&](size_t k) -> MaskTileRef {
        // Works backwards: the source pixel that lands on this tile's top-left corner.
        const int64_t ox = (int64_t(dest[k].tx) << kTileShift) - dx, oy = (int64_t(dest[k].ty) << kTileShift) - dy;
        MaskTileRef made = make_zero_tile<kMaskTileFloats>();
        bool any = false;
        for (int32_t y = 0; y < kTileSize; ++y) {
            const int64_t sy = oy + y;
            for (int32_t x = 0; x < kTileSize;) {
                const int64_t sx = ox + x;
                // The run of this row that lies in one source tile.
                const int32_t run = std::min<int32_t>(kTileSize - x, kTileSize - int32_t(sx & (kTileSize - 1)));
                if (fits_i32(sx >> kTileShift) && fits_i32(sy >> kTileShift)) {
                    // Where the source has no tile, the zeros of the new tile stand.
                    if (const float* src = mask.tile(int32_t(sx >> kTileShift), int32_t(sy >> kTileShift))) {
                        std::memcpy(made->floats() + size_t(y) * kTileSize + x,
                                    src + size_t(sy & (kTileSize - 1)) * kTileSize + size_t(sx & (kTileSize - 1)),
                                    size_t(run) * sizeof(float));
                        any = true;
                    }
                }
                x += run;
            }
        }
        return any ? made : nullptr;
    });
    // Insertion waits until the tiles are collected, so the workers do not write to `out`.
    for (size_t k = 0; k < dest.size(); ++k)
        if (tiles[k]) (void)out.put_tile(dest[k].tx, dest[k].ty, std::move(tiles[k]));
    return out;
}

MaskTiles mask_inside_rect(const MaskTiles& mask, const Rect& r) {
    MaskTiles out;
    if (r.empty()) return out;
    for (const TileCoord c : mask.sorted_coords()) {
        const Rect o = tile_overlap(c, r);
        if (o.empty()) continue;
        // A tile wholly inside is shared, with no pixels copied.
        if (tile_inside_rect(c, r)) {
            (void)out.put_tile(c.tx, c.ty, mask.shared_tile(c.tx, c.ty));
            continue;
        }
        const float* src = mask.tile(c.tx, c.ty);
        float* dst = out.tile_mut(c.tx, c.ty);
        for (int64_t y = o.y; y < o.bottom(); ++y) {
            // The overlap lies within one tile, so a row's copy cannot run past that tile's row.
            const size_t i = size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(o.x));
            std::memcpy(dst + i, src + i, size_t(o.width) * sizeof(float));
        }
    }
    return out;
}

}  // namespace orvane
