#include "pixels/tile_pixel_walk.h"

#include "base/cancel_flag.h"
#include "base/parallel.h"

namespace orvane {
namespace {

constexpr size_t kTilePixels = size_t(kTileSize) * kTileSize;

// The new tile: the function's pixels weighted by the mask tile (null: weight 1).
ColorTileRef mapped_tile(const ColorTile& old, const MaskTile* weights, const TilePixelsFn& fn) {
    auto out = copy_tile(old);
    fn(out->floats(), kTilePixels);
    if (!weights) return out;
    const float* before = old.floats();
    float* after = out->floats();
    const float* w = weights->floats();
    for (size_t i = 0; i < kTilePixels; ++i) {
        const float weight = w[i];
        if (weight >= 1.f) continue;
        float* px = after + 4 * i;
        const float* was = before + 4 * i;
        if (weight <= 0.f) {
            for (int c = 0; c < 4; ++c) px[c] = was[c];
            continue;
        }
        // 0 < w < 1, and a NaN weight, mix.
        for (int c = 0; c < 4; ++c) px[c] = was[c] + weight * (px[c] - was[c]);
    }
    return out;
}

}  // namespace

TileMap map_layer_pixels_in_selection(const TileMap& tiles, const MaskTiles* selection, const TilePixelsFn& fn) {
    TileMap result = tiles;
    if (selection && selection->empty()) return result;
    std::vector<TileCoord> visit;
    for (const TileCoord& c : tiles.sorted_coords())
        if (!selection || selection->has_tile(c.tx, c.ty)) visit.push_back(c);
    // Once the stop flag is raised the tiles still to come stay shared, as they were.
    const CancelCheck stop;
    auto mapped = parallel_collect(visit.size(), [&](size_t i) -> ColorTileRef {
        if (stop()) return nullptr;
        const TileCoord c = visit[i];
        const MaskTile* weights = selection ? selection->shared_tile(c.tx, c.ty).get() : nullptr;
        return mapped_tile(*tiles.shared_tile(c.tx, c.ty), weights, fn);
    });
    for (size_t i = 0; i < visit.size(); ++i)
        if (mapped[i]) result.put_tile(visit[i].tx, visit[i].ty, std::move(mapped[i]));
    return result;
}

}  // namespace orvane
