#pragma once
// The 8-bit level counts of a layer inside the selection, shared by the automatic
// corrections, Equalize and the legacy Brightness/Contrast pivot.
#include <array>
#include <cstdint>

#include "pixels/tile_map.h"

namespace orvane {

using LevelCounts = std::array<uint64_t, 256>;

struct Histogram {
    LevelCounts red{}, green{}, blue{}, luminance{};
};

// Counts every pixel whose alpha is above 0 and, with a selection, whose selection value
// is at least 0.5 (tiles without a selection tile are skipped whole): bin
// round(255 · clamp(v, 0, 1)) of each channel, the luminance 0.299 r + 0.587 g + 0.114 b
// of the unrounded channels.
Histogram selection_histogram(const TileMap& tiles, const MaskTiles* selection);

// Calls fn(rgba) for every pixel the histogram counts, tile by tile in sorted order.
template <class Fn>
void for_each_counted_pixel(const TileMap& tiles, const MaskTiles* selection, Fn&& fn) {
    for (const TileCoord& c : tiles.sorted_coords()) {
        const float* weights = nullptr;
        if (selection) {
            weights = selection->tile(c.tx, c.ty);
            if (!weights) continue;
        }
        const float* px = tiles.tile(c.tx, c.ty);
        for (size_t i = 0; i < kMaskTileFloats; ++i) {
            const float* p = px + i * 4;
            if (!(p[3] > 0.f)) continue;
            if (weights && !(weights[i] >= 0.5f)) continue;
            fn(p);
        }
    }
}

// round(255 · clamp(v, 0, 1)), NaN as 0.
inline uint32_t level_of(float v) {
    const float c = v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;
    return uint32_t(c * 255.f + 0.5f);
}

}  // namespace orvane
