/*
 * Two passes over a placed picture share one piece of geometry, the Window, which clips the
 * picture to a tile's square. The first pass scans alpha inside each window and lists the tiles
 * with ink; the second widens the window's rows into new tiles. Both do their work per tile on the
 * pool and put the results together afterwards on the calling thread.
 */
#include "io/flat/placed_rgba8_tiles.h"

#include <algorithm>
#include <limits>

#include "base/parallel.h"
#include "io/flat/widen_rows.h"

namespace orvane {

namespace {

// 2147483648, an exclusive end, so a pixel at the largest int32 coordinate still counts.
constexpr int64_t kPastLastPixel = int64_t(std::numeric_limits<int32_t>::max()) + 1;

// The placed pixels a tile's square holds, in document coordinates (end exclusive).
struct Window {
    int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool whole() const { return x1 - x0 == kTileSize && y1 - y0 == kTileSize; }
};

// With start 2147483647 and length 10 the end is 2147483648: one pixel remains and nine are
// dropped.
int64_t placed_end(int32_t start, uint32_t length) { return std::min(int64_t(start) + length, kPastLastPixel); }

// The tile's edges are worked out in 64 bits, since the far edge of the last tile does not fit in
// int32.
Window window_of(const PlacedRgba8& p, TileCoord c) {
    const int64_t tx = int64_t(c.tx) * kTileSize, ty = int64_t(c.ty) * kTileSize;
    return Window{std::max<int64_t>(tx, p.x), std::min(tx + kTileSize, placed_end(p.x, p.width)),
                  std::max<int64_t>(ty, p.y), std::min(ty + kTileSize, placed_end(p.y, p.height))};
}

const uint8_t* source_at(const PlacedRgba8& p, int64_t x, int64_t y) {
    return p.rgba.data() + (size_t(y - p.y) * p.width + size_t(x - p.x)) * 4;
}

bool window_has_ink(const PlacedRgba8& p, const Window& w) {
    for (int64_t y = w.y0; y < w.y1; ++y) {
        const uint8_t* row = source_at(p, w.x0, y);
        for (int64_t i = 0; i < w.x1 - w.x0; ++i)
            if (row[i * 4 + 3] != 0) return true;
    }
    return false;
}

}  // namespace

std::vector<TileCoord> placed_rgba8_ink_tiles(const PlacedRgba8& p) {
    // The tile ranges below take x1 - 1 and y1 - 1 as real pixels, which an empty picture does not
    // have.
    if (p.width == 0 || p.height == 0) return {};
    const int64_t x1 = placed_end(p.x, p.width), y1 = placed_end(p.y, p.height);
    const int32_t tx0 = tile_of(p.x), tx1 = int32_t((x1 - 1) >> kTileShift);
    const int32_t ty0 = tile_of(p.y), ty1 = int32_t((y1 - 1) >> kTileShift);
    const size_t cols = size_t(int64_t(tx1) - tx0 + 1), rows = size_t(int64_t(ty1) - ty0 + 1);
    // Row by row: with 3 columns, index 4 is column 1 of row 1.
    const auto coord = [&](size_t i) { return TileCoord{int32_t(tx0 + int64_t(i % cols)), int32_t(ty0 + int64_t(i / cols))}; };
    const std::vector<char> inked =
        parallel_collect(cols * rows, [&](size_t i) { return char(window_has_ink(p, window_of(p, coord(i)))); });
    std::vector<TileCoord> out;
    for (size_t i = 0; i < inked.size(); ++i)
        if (inked[i]) out.push_back(coord(i));
    return out;
}

TileMap placed_rgba8_tiles(const PlacedRgba8& p, std::span<const TileCoord> ink_tiles) {
    std::vector<ColorTileRef> tiles = parallel_collect(ink_tiles.size(), [&](size_t i) {
        const TileCoord c = ink_tiles[i];
        const Window w = window_of(p, c);
        // A tile the picture covers whole is written whole: only edge tiles need zeros.
        ColorTileRef tile = w.whole() ? make_unset_tile<kColorTileFloats>() : make_zero_tile<kColorTileFloats>();
        const int64_t tx = int64_t(c.tx) * kTileSize, ty = int64_t(c.ty) * kTileSize;
        for (int64_t y = w.y0; y < w.y1; ++y)
            widen_u8_pixels(source_at(p, w.x0, y), size_t(w.x1 - w.x0), 4,
                            tile->floats() + (size_t(y - ty) * kTileSize + size_t(w.x0 - tx)) * 4);
        return tile;
    });
    // The map is filled only after the pool work is done, so no worker touches it.
    TileMap out;
    for (size_t i = 0; i < ink_tiles.size(); ++i) out.put_tile(ink_tiles[i].tx, ink_tiles[i].ty, std::move(tiles[i]));
    return out;
}

}  // namespace orvane
