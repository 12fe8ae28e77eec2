// Fading a result back onto the pixels from before it, at an opacity and blend mode.
#include <algorithm>
#include <optional>

#include "pixels/blend/pixel_compositing.h"
#include "base/numeric.h"
#include "pixels/tile_map.h"
#include "pixels/tile_pair_walk.h"

namespace orvane {

TileMap TileMap::blend_onto(const TileMap& top, float opacity, BlendMode mode) const {
    const float q = quantize_opacity(opacity);
    TileMap result = merge_tile_pairs(*this, top, union_tile_coords(*this, top), [q, mode](TileCoord) {
        return std::optional([q, mode](float* d, const float* t, size_t) {
            if (t[3] <= 0.f && d[3] <= 0.f) return;
            const Rgba b{d[0], d[1], d[2], d[3]};
            const Rgba top_px{t[0], t[1], t[2], t[3]};
            Rgba out = b;
            if (mode == BlendMode::Normal && b.a >= 1.f && top_px.a >= 0.f) {
                // Over an opaque base Normal is a plain mix, written so that it is exactly
                // before + (after - before) * weight (the general form rounds differently).
                const float w = q * std::min(top_px.a, 1.f);
                if (w >= 1.f) {
                    out = Rgba{top_px.r, top_px.g, top_px.b, b.a};
                } else {
                    out.r = b.r + (top_px.r - b.r) * w;
                    out.g = b.g + (top_px.g - b.g) * w;
                    out.b = b.b + (top_px.b - b.b) * w;
                }
            } else if (!blend_pixel_special_fill_exact(out, Rgba{t[0], t[1], t[2], t[3] * q}, mode))
                blend_pixel_over(out, top_px, mode, q);
            out.a = b.a + (top_px.a - b.a) * q;
            d[0] = out.r;
            d[1] = out.g;
            d[2] = out.b;
            d[3] = out.a;
        });
    });
    result.prune_empty_tiles();
    return result;
}

}  // namespace orvane
