/*
 * Turns the keys of a sparse tile store into a pixel rectangle without reading a pixel, so a
 * stored tile of zeros counts too. Both overloads share one template, and the clipped variant cuts
 * that result to a limit before padding it. Sums run in 64 bits and are clamped before narrowing.
 */
#include "pixels/tile_map_bounds.h"

#include <algorithm>
#include <limits>

namespace orvane {
namespace {

template <size_t N>
std::optional<Rect> bounds_of_keys(const SparseTiles<N>& tiles) {
    if (tiles.empty()) return std::nullopt;
    int32_t tx0 = std::numeric_limits<int32_t>::max(), ty0 = tx0;
    int32_t tx1 = std::numeric_limits<int32_t>::min(), ty1 = tx1;
    for (const auto& [c, t] : tiles.tiles()) {
        tx0 = std::min(tx0, c.tx);
        tx1 = std::max(tx1, c.tx);
        ty0 = std::min(ty0, c.ty);
        ty1 = std::max(ty1, c.ty);
    }
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    const int64_t x0 = std::clamp<int64_t>(int64_t(tx0) * kTileSize, lo, hi);
    const int64_t y0 = std::clamp<int64_t>(int64_t(ty0) * kTileSize, lo, hi);
    // The + 1 reaches the far edge of the last tile: keys -1 to 0 give x0 = -256, x1 = 256, width
    // 512.
    const int64_t x1 = std::clamp<int64_t>((int64_t(tx1) + 1) * kTileSize, lo, hi);
    const int64_t y1 = std::clamp<int64_t>((int64_t(ty1) + 1) * kTileSize, lo, hi);
    // Edges clamped to both ends of the range lie up to 2^32 - 1 apart, so the size needs its own
    // cap.
    return Rect{int32_t(x0), int32_t(y0), int32_t(std::min(x1 - x0, hi)), int32_t(std::min(y1 - y0, hi))};
}

}  // namespace

std::optional<Rect> tile_map_bounds(const TileMap& map) { return bounds_of_keys(map); }
std::optional<Rect> tile_map_bounds(const MaskTiles& mask) { return bounds_of_keys(mask); }

Rect tile_map_bounds_clipped(const TileMap& map, const Rect& limit, int32_t pad) {
    Rect r = limit;
    if (const auto bounds = tile_map_bounds(map)) {
        const Rect inside = Rect::intersection(*bounds, limit);
        if (!inside.empty()) r = inside;
    }
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    const int64_t x = std::clamp<int64_t>(int64_t(r.x) - pad, lo, hi);
    const int64_t y = std::clamp<int64_t>(int64_t(r.y) - pad, lo, hi);
    // A negative pad shrinks the rectangle: width 10 with pad -6 gives -2, kept at 0.
    const int64_t w = std::clamp<int64_t>(int64_t(r.width) + 2 * int64_t(pad), 0, hi);
    const int64_t h = std::clamp<int64_t>(int64_t(r.height) + 2 * int64_t(pad), 0, hi);
    return Rect{int32_t(x), int32_t(y), int32_t(w), int32_t(h)};
}

}  // namespace orvane
