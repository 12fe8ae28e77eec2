/*
 * Fills the context rectangle with a noise-driven mix of two colours, or with the difference
 * between that mix and the existing pixels. Tiles are built in parallel, each from its own
 * coordinates, then put into the map one after another, and the mask blend combines old and new.
 */
#include "filters/render_ops.h"

#include <cmath>

#include "base/parallel.h"
#include "pixels/cloud_noise.h"
#include "pixels/tile_blend.h"
#include "pixels/tile_region_ops.h"

namespace orvane {

namespace {

ApplyOpResult cloud_tiles(const TileMap& tiles, const MaskTiles* selection, const OpContext& context,
                          bool difference) {
    // The seed depends on the tile count alone, so a layer with the same count gets the same noise
    // at the same coordinates.
    const uint32_t seed = (uint32_t(tiles.tile_count()) * 0x9E3779B1u) ^ 0x9E37u;
    const Rgb fg = context.foreground, bg = context.background;
    const std::vector<TileCoord> coords = tile_coords_of_rect(context.rect);
    std::vector<ColorTileRef> made = parallel_collect(coords.size(), [&](size_t i) {
        const TileCoord c = coords[i];
        // Where the layer has no tile the difference starts from zeros.
        const ColorTileRef old = difference ? tiles.shared_tile(c.tx, c.ty) : nullptr;
        auto tile = old ? copy_tile(*old) : make_zero_tile<kColorTileFloats>();
        const Rect o = tile_overlap(c, context.rect);
        float* t = tile->floats();
        for (int32_t y = o.y; y < o.y + o.height; ++y)
            for (int32_t x = o.x; x < o.x + o.width; ++x) {
                const float v = cloud_noise(float(x), float(y), seed);
                // Noise 0 gives the foreground and 1 the background: from 0.2 to 1.0, a value of
                // 0.25 gives 0.4.
                const float cloud[3] = {fg.r + v * (bg.r - fg.r), fg.g + v * (bg.g - fg.g), fg.b + v * (bg.b - fg.b)};
                float* p = t + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))) * 4;
                for (int k = 0; k < 3; ++k) p[k] = difference ? std::fabs(p[k] - cloud[k]) : cloud[k];
                p[3] = difference ? std::max(p[3], 1.f) : 1.f;
            }
        return tile;
    });
    // The difference keeps the layer's tiles outside the rectangle; plain clouds start from an
    // empty map, so the replacement has none there.
    TileMap out = difference ? tiles : TileMap{};
    for (size_t i = 0; i < coords.size(); ++i) out.put_tile(coords[i].tx, coords[i].ty, std::move(made[i]));
    return blend_tiles_through_mask(tiles, std::move(out), selection);
}

}  // namespace

ApplyOpResult clouds_tiles(const TileMap& tiles, const MaskTiles* selection, const OpContext& context) {
    return cloud_tiles(tiles, selection, context, false);
}

ApplyOpResult difference_clouds_tiles(const TileMap& tiles, const MaskTiles* selection, const OpContext& context) {
    return cloud_tiles(tiles, selection, context, true);
}

}  // namespace orvane
