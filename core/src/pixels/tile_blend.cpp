/*
 * Mixes two tile maps pixel by pixel, weighted by a mask.
 */
#include "pixels/tile_blend.h"

#include <optional>

#include "pixels/tile_pair_walk.h"

namespace orvane {

TileMap blend_tiles_through_mask(const TileMap& unprocessed, TileMap&& processed, const MaskTiles* mask) {
    if (!mask) return std::move(processed);
    const TileMap top = std::move(processed);
    TileMap result = merge_tile_pairs(unprocessed, top, union_tile_coords(unprocessed, top), [&](TileCoord c) {
        const float* m = mask->tile(c.tx, c.ty);
        auto fn = [m](float* o, const float* p, size_t i) {
            const float w = m[i];
            if (!(w > 0.f)) return;
            const float oa = o[3], pa = p[3];
            const float a = (pa - oa) * w + oa;
            // Premultiplied colours are mixed, then divided by the new alpha. Colour 0.2 at alpha
            // 1 and 0.8 at alpha 0.5, with weight 0.5, give 0.3 / 0.75 = 0.4. Alpha is stored
            // last, after the colours have used the old one.
            for (int ch = 0; ch < 3; ++ch)
                o[ch] = a > 0.f ? ((p[ch] * pa - o[ch] * oa) * w + o[ch] * oa) / a : 0.f;
            o[3] = a;
        };
        return m ? std::optional(fn) : std::nullopt;
    });
    result.prune_empty_tiles();
    return result;
}

}  // namespace orvane
