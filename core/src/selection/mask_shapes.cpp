/*
 * Builds masks from geometry by visiting the tiles a rectangle covers and filling the overlap in
 * each. The rectangle writes ones in a plain loop; the ellipse computes its tiles in parallel and
 * stores them afterwards, leaving out those without a value above 0. Empty input gives a mask
 * without tiles.
 */
#include "selection/mask_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/parallel.h"
#include "pixels/tile_region_ops.h"
#include "selection/mask_reads.h"

namespace orvane {

MaskTiles mask_from_rect(const Rect& r) {
    MaskTiles out;
    if (r.empty()) return out;
    // Every whole tile inside shares one full tile: a writer copies it first, and selecting
    // a large canvas writes one tile instead of all of them.
    MaskTileRef full;
    for (const TileCoord& c : tile_coords_of_rect(r)) {
        const Rect o = tile_overlap(c, r);
        if (o.width == kTileSize && o.height == kTileSize) {
            if (!full) {
                full = make_zero_tile<kMaskTileFloats>();
                std::fill_n(full->floats(), kMaskTileFloats, 1.f);
            }
            out.put_tile(c.tx, c.ty, full);
            continue;
        }
        float* t = out.tile_mut(c.tx, c.ty);
        for (int64_t y = o.y; y < o.bottom(); ++y)
            std::fill_n(t + size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(o.x)), o.width, 1.f);
    }
    return out;
}

MaskTiles ellipse_mask(const Rect& r) { return ellipse_mask_within(r, r); }

MaskTiles ellipse_mask_within(const Rect& r, const Rect& limit) {
    MaskTiles out;
    const Rect area = Rect::intersection(r, limit);
    if (r.empty() || area.empty()) return out;
    // Centre and radii come from `r` and not from the clipped area, so `limit` cuts the ellipse
    // without changing its shape.
    const float rx = float(r.width) * 0.5f, ry = float(r.height) * 0.5f;
    const float cx = float(r.x) + rx, cy = float(r.y) + ry;
    // Tile by tile, so that only the tiles the ellipse touches are ever held.
    const std::vector<TileCoord> coords = tile_coords_of_rect(area);
    auto tiles = parallel_collect(coords.size(), [&](size_t k) -> MaskTileRef {
        const Rect o = tile_overlap(coords[k], area);
        MaskTileRef tile = make_zero_tile<kMaskTileFloats>();
        bool any = false;
        for (int64_t y = o.y; y < o.bottom(); ++y) {
            const float v = (float(int32_t(y - r.y)) + float(r.y) + 0.5f - cy) / ry;
            float* row = tile->floats() + size_t(in_tile(int32_t(y))) * kTileSize;
            for (int64_t x = o.x; x < o.right(); ++x) {
                const float u = (float(int32_t(x - r.x)) + float(r.x) + 0.5f - cx) / rx;
                // u and v are the pixel centre's offset in radii, d is 0 on the boundary, and g
                // approximates how fast d grows per pixel, so d / g is a distance in pixels. With
                // both radii 10 and an offset of (7.5, 6.5), d is about -0.0075 and g about 0.099,
                // which gives 0.58.
                const float gu = u / rx, gv = v / ry;
                const float g = std::sqrt(gu * gu + gv * gv);
                const float d = std::sqrt(u * u + v * v) - 1.f;
                // At the exact centre g is 0; the lower bound avoids the division by zero, and the
                // large negative quotient clamps to 1.
                const float value = std::clamp(0.5f - d / std::max(g, 0.000001f), 0.f, 1.f);
                row[in_tile(int32_t(x))] = value;
                any = any || value > 0.f;
            }
        }
        return any ? tile : nullptr;
    });
    for (size_t k = 0; k < coords.size(); ++k)
        if (tiles[k]) out.put_tile(coords[k].tx, coords[k].ty, std::move(tiles[k]));
    return out;
}

}  // namespace orvane
