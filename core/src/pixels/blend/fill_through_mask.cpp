/*
 * Paints one colour through a coverage mask into a copy of the tile map. A pixel's weight, its
 * coverage times the opacity, travels as the source alpha into fill_pixel, which clears, paints
 * behind or blends. Pixels without weight stay untouched.
 */
#include "pixels/blend/fill_through_mask.h"

#include "pixels/blend/pixel_compositing.h"

namespace orvane {
namespace {

// Puts the colour at weight w onto one straight-alpha pixel.
void put_fill_pixel(float* px, const Rgb& color, float w, FillMode mode) {
    const Rgba d = fill_pixel(Rgba{px[0], px[1], px[2], px[3]}, Rgba{color.r, color.g, color.b, w}, mode);
    px[0] = d.r;
    px[1] = d.g;
    px[2] = d.b;
    px[3] = d.a;
}

}  // namespace

Rgba fill_pixel(Rgba under, const Rgba& source, FillMode mode) {
    if (mode >= kFillClear) {
        under.a = (1.f - source.a) * under.a;
    } else if (mode == kFillBehind) {
        // The roles swap: the old pixel is composited over the fill, so an opaque pixel keeps its
        // own colour.
        Rgba behind = source;
        blend_pixel_over_unit(behind, under, BlendMode::Normal);
        under = behind;
    } else {
        const BlendMode blend = BlendMode(mode);
        // The special-fill path returns false before changing the pixel, so the general blend
        // still starts from the original.
        if (!blend_pixel_special_fill_exact(under, source, blend)) blend_pixel_over_unit(under, source, blend);
    }
    return under;
}

TileMap fill_raster_through_mask(const TileMap& tiles, const MaskTiles& coverage, const Rgb& color, float opacity,
                                 FillMode mode, bool preserve_transparency) {
    TileMap out = tiles;
    for (const TileCoord& c : coverage.sorted_coords()) {
        const float* cov = coverage.tile(c.tx, c.ty);
        // Must be asked before tile_mut, which adds a missing tile.
        const bool was_absent = !out.has_tile(c.tx, c.ty);
        float* px = out.tile_mut(c.tx, c.ty);
        for (size_t i = 0; i < kMaskTileFloats; ++i) {
            float w = cov[i] * opacity;
            if (preserve_transparency) w = w * px[i * 4 + 3];
            // The negated test also skips a NaN weight.
            if (!(w > 0.f)) continue;
            put_fill_pixel(px + i * 4, color, w, mode);
        }
        // A tile made for nothing is not kept; the layer's own tiles stay as stored.
        if (was_absent && !color_tile_has_content(px)) out.remove_tile(c.tx, c.ty);
    }
    return out;
}

}  // namespace orvane
