#include "pixels/level_reduce.h"

#include <algorithm>
#include <vector>

#include "base/parallel.h"
#include "pixels/level_reduce_kernel.h"

namespace orvane {
namespace {

// One source tile's part of a reduced tile: the source, where its block lies in the
// reduced tile and how many of its rows and columns lie inside the area.
struct TilePart {
    const float* source = nullptr;
    float* target = nullptr;
    int32_t block_x = 0, block_y = 0;  // in reduced pixels, within the target tile
    int32_t columns = 0, rows = 0;     // source pixels inside the area
};

// The source tiles inside the area with their reduced tiles made (zeroed) first, so the
// parts can be filled side by side: each writes only its own block.
template <class Map>
std::vector<TilePart> tile_parts(const Map& tiles, Map& out, uint32_t width, uint32_t height, uint8_t level) {
    std::vector<TilePart> parts;
    const int32_t block = kTileSize >> level;
    for (const TileCoord c : tiles.sorted_coords()) {
        const int64_t x0 = int64_t(c.tx) * kTileSize, y0 = int64_t(c.ty) * kTileSize;
        if (x0 < 0 || y0 < 0 || x0 >= int64_t(width) || y0 >= int64_t(height)) continue;
        TilePart part;
        part.source = tiles.tile(c.tx, c.ty);
        part.target = out.tile_mut(c.tx >> level, c.ty >> level);
        part.block_x = (c.tx & ((1 << level) - 1)) * block;
        part.block_y = (c.ty & ((1 << level) - 1)) * block;
        part.columns = int32_t(std::min<int64_t>(kTileSize, int64_t(width) - x0));
        part.rows = int32_t(std::min<int64_t>(kTileSize, int64_t(height) - y0));
        parts.push_back(part);
    }
    return parts;
}

// One part's block, a reduced row at a time by `reduce_row(source row, rows, columns, target)`.
template <class ReduceRow>
void reduce_part(const TilePart& p, int32_t step, size_t channels, ReduceRow reduce_row) {
    const int32_t out_rows = (p.rows + step - 1) / step;
    for (int32_t oy = 0; oy < out_rows; ++oy) {
        const int32_t y0 = oy * step, y1 = std::min(y0 + step, p.rows);
        float* out = p.target + (size_t(p.block_y + oy) * kTileSize + size_t(p.block_x)) * channels;
        reduce_row(p.source + size_t(y0) * kTileSize * channels, y1 - y0, p.columns, out);
    }
}

// Pixel (i, j) of the result from (xs[i], ys[j]) of the source, a row of result tiles at a
// time: `copy(source tile or null, x, y in it, target)` for each pixel.
template <class Map, class Copy>
Map sample_at(const Map& tiles, std::span<const int32_t> xs, std::span<const int32_t> ys, size_t channels, Copy copy) {
    Map out;
    if (tiles.empty() || xs.empty() || ys.empty()) return out;
    const int32_t columns = int32_t((xs.size() + kTileSize - 1) / kTileSize);
    const int32_t rows = int32_t((ys.size() + kTileSize - 1) / kTileSize);
    std::vector<float*> targets;
    for (int32_t ty = 0; ty < rows; ++ty)
        for (int32_t tx = 0; tx < columns; ++tx) targets.push_back(out.tile_mut(tx, ty));
    parallel_for_index(ys.size(), [&](size_t j) {
        const int32_t y = ys[j];
        // Points along a row mostly share their tile: it is looked up when it changes.
        int32_t source_tx = 0;
        const float* source = nullptr;
        for (size_t i = 0; i < xs.size(); ++i) {
            const int32_t x = xs[i];
            if (i == 0 || tile_of(x) != source_tx) {
                source_tx = tile_of(x);
                source = tiles.tile(source_tx, tile_of(y));
            }
            float* target = targets[(j / kTileSize) * size_t(columns) + i / kTileSize] +
                            ((j % kTileSize) * kTileSize + i % kTileSize) * channels;
            if (source) copy(source + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))) * channels, target);
        }
    });
    return out;
}

}  // namespace

TileMap sample_tiles_at(const TileMap& tiles, std::span<const int32_t> xs, std::span<const int32_t> ys) {
    TileMap out = sample_at(tiles, xs, ys, 4, [](const float* s, float* t) { std::copy_n(s, 4, t); });
    out.prune_empty_tiles();
    return out;
}

MaskTiles sample_mask_at(const MaskTiles& mask, std::span<const int32_t> xs, std::span<const int32_t> ys) {
    return sample_at(mask, xs, ys, 1, [](const float* s, float* t) { *t = *s; });
}

uint32_t size_at_level(uint32_t size, uint8_t level) {
    return uint32_t((uint64_t(size) + (uint64_t(1) << level) - 1) >> level);
}

TileMap reduce_tiles_to_level(const TileMap& tiles, uint32_t width, uint32_t height, uint8_t level) {
    TileMap out;
    if (level == 0) return tiles;
    const std::vector<TilePart> parts = tile_parts(tiles, out, width, height, level);
    const int32_t step = 1 << level;
    parallel_for_index(parts.size(), [&](size_t i) {
        reduce_part(parts[i], step, 4, [step](const float* src, int32_t rows, int32_t columns, float* out) {
            reduce_rgba_row_kernel(src, size_t(kTileSize) * 4, rows, columns, step, out);
        });
    });
    out.prune_empty_tiles();
    return out;
}

MaskTiles reduce_mask_to_level(const MaskTiles& mask, uint32_t width, uint32_t height, uint8_t level) {
    MaskTiles out;
    if (level == 0) return mask;
    const std::vector<TilePart> parts = tile_parts(mask, out, width, height, level);
    const int32_t step = 1 << level;
    parallel_for_index(parts.size(), [&](size_t i) {
        reduce_part(parts[i], step, 1, [step](const float* src, int32_t rows, int32_t columns, float* out) {
            reduce_mask_row_kernel(src, size_t(kTileSize), rows, columns, step, out);
        });
    });
    return out;
}

}  // namespace orvane
