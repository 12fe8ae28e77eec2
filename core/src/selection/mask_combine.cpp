/*
 * Combines, inverts and remaps selection masks tile by tile, with an absent tile standing for 0
 * throughout. combine_masks picks the operation for a selection mode: Add goes through
 * combine_masks_with, while Subtract and Intersect have their own loops because a tile found on
 * one side only needs different treatment there. Several operations drop tiles without a value
 * above 0, which keeps empty areas out of the result.
 */
#include "selection/mask_combine.h"

#include <algorithm>
#include <vector>

#include "base/parallel.h"
#include "pixels/tile_region_ops.h"

namespace orvane {
namespace {

bool any_above_zero(const float* t) {
    return std::any_of(t, t + kMaskTileFloats, [](float v) { return v > 0.f; });
}

// b's keys in row order, so the walk never depends on the hash table's order.
template <class F>
void for_each_tile_of(const MaskTiles& m, F&& f) {
    for (const TileCoord& c : m.sorted_coords()) f(c, m.tile(c.tx, c.ty));
}

MaskTiles subtract_masks(const MaskTiles& a, const MaskTiles& b) {
    MaskTiles out = a;
    for_each_tile_of(b, [&](TileCoord c, const float* bt) {
        // Where a has no tile there is nothing to take away.
        if (!out.has_tile(c.tx, c.ty)) return;
        float* t = out.tile_mut(c.tx, c.ty);
        // Scales by what b leaves over: 0.8 with 0.25 subtracted gives 0.75 × 0.8 = 0.6.
        for (size_t i = 0; i < kMaskTileFloats; ++i) t[i] = std::max(0.f, (1.f - bt[i]) * t[i]);
    });
    // Walks a sorted key list instead of the map itself, so tiles can be removed on the way.
    for (const TileCoord& c : out.sorted_coords())
        if (!any_above_zero(out.tile(c.tx, c.ty))) out.remove_tile(c.tx, c.ty);
    return out;
}

MaskTiles intersect_masks(const MaskTiles& a, const MaskTiles& b) {
    MaskTiles out;
    for_each_tile_of(a, [&](TileCoord c, const float* at) {
        const float* bt = b.tile(c.tx, c.ty);
        // A tile missing on either side makes the product 0, so walking a's tiles alone is enough.
        if (!bt) return;
        MaskTileRef tile = make_zero_tile<kMaskTileFloats>();
        float* t = tile->floats();
        for (size_t i = 0; i < kMaskTileFloats; ++i) t[i] = at[i] * bt[i];
        if (any_above_zero(t)) out.put_tile(c.tx, c.ty, std::move(tile));
    });
    return out;
}

}  // namespace

// `f` runs only where both masks have a tile; elsewhere the single tile is taken as it is. So `f`
// must satisfy f(x, 0) = x and f(0, y) = y, or results would depend on which tiles happen to be
// stored. Tiles that `f` turns to 0 stay stored.
MaskTiles combine_masks_with(const MaskTiles& a, const MaskTiles& b, const MaskCombineFn& f) {
    MaskTiles out = a;
    for (const TileCoord& c : b.sorted_coords()) {
        if (!out.has_tile(c.tx, c.ty)) {
            out.put_tile(c.tx, c.ty, b.shared_tile(c.tx, c.ty));
            continue;
        }
        const float* bt = b.tile(c.tx, c.ty);
        float* t = out.tile_mut(c.tx, c.ty);
        for (size_t i = 0; i < kMaskTileFloats; ++i) t[i] = f(t[i], bt[i]);
    }
    return out;
}

MaskTiles union_masks_max(const MaskTiles& a, const MaskTiles& b) {
    return combine_masks_with(a, b, [](float x, float y) { return std::max(x, y); });
}

MaskTiles combine_masks(const MaskTiles& a, const MaskTiles& b, SelectionMode mode) {
    switch (mode) {
        case SelectionMode::Replace:
            return b;
        case SelectionMode::Add:
            // Two half-selected values give 0.5 + 0.5 − 0.25 = 0.75, and values within 0 … 1 stay
            // there without a clamp.
            return combine_masks_with(a, b, [](float x, float y) { return (x + y) - x * y; });
        case SelectionMode::Subtract:
            return subtract_masks(a, b);
        case SelectionMode::Intersect:
            return intersect_masks(a, b);
    }
    return b;
}

MaskTiles invert_mask_in_rect(const MaskTiles& mask, const Rect& r) {
    MaskTiles out;
    if (r.empty()) return out;
    // Goes over the rectangle's tiles, not the mask's, because areas without a tile become fully
    // selected. Pixels outside `r` end as 0, whatever the mask held there.
    for (const TileCoord& c : tile_coords_of_rect(r)) {
        const Rect o = tile_overlap(c, r);
        const float* src = mask.tile(c.tx, c.ty);
        MaskTileRef tile = make_zero_tile<kMaskTileFloats>();
        float* t = tile->floats();
        bool any = false;
        for (int64_t y = o.y; y < o.bottom(); ++y) {
            const size_t row = size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(o.x));
            for (int32_t k = 0; k < o.width; ++k) {
                const float v = src ? 1.f - src[row + size_t(k)] : 1.f;
                t[row + size_t(k)] = v;
                any = any || v > 0.f;
            }
        }
        if (any) out.put_tile(c.tx, c.ty, std::move(tile));
    }
    return out;
}

// `f` sees stored tiles only, so absent areas stay 0 even if f(0) is above 0. It is called from
// parallel tasks and must not depend on call order or on unguarded shared state.
MaskTiles map_mask_in_rect(const MaskTiles& mask, const Rect& r, const std::function<float(float)>& f) {
    MaskTiles out;
    const std::vector<TileCoord> coords = mask.sorted_coords();
    auto tiles = parallel_collect(coords.size(), [&](size_t i) -> MaskTileRef {
        const Rect o = tile_overlap(coords[i], r);
        if (o.empty()) return nullptr;
        const float* src = mask.tile(coords[i].tx, coords[i].ty);
        MaskTileRef tile = make_zero_tile<kMaskTileFloats>();
        float* t = tile->floats();
        bool any = false;
        for (int64_t y = o.y; y < o.bottom(); ++y) {
            const size_t row = size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(o.x));
            for (int32_t k = 0; k < o.width; ++k) {
                const float v = f(src[row + size_t(k)]);
                t[row + size_t(k)] = v;
                any = any || v > 0.f;
            }
        }
        // Null marks a tile with nothing above 0, which the loop below skips.
        return any ? tile : nullptr;
    });
    for (size_t i = 0; i < coords.size(); ++i)
        if (tiles[i]) out.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    return out;
}

}  // namespace orvane
