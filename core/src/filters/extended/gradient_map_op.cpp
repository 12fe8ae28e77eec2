/*
 * Replaces pixel colours with gradient colours looked up by luminance. gradient_map_tiles turns
 * the parameters into settings, and gradient_map_pixel_pass edits a copy of the tile map, blending
 * each new colour in by the selection mask's weight.
 */
#include "filters/extended/gradient_map_op.h"

#include <algorithm>

#include "model/gradient_record.h"
#include "pixels/unit_hash.h"

namespace orvane {

namespace {

constexpr uint32_t kDitherSeed = 0x9DAA4AC9u;

}  // namespace

TileMap gradient_map_pixel_pass(const TileMap& tiles, const MaskTiles* selection,
                                const GradientMapSettings& s, const Rgb& foreground, const Rgb& background) {
    TileMap out = tiles;
    for (const TileCoord& key : tiles.sorted_coords()) {
        const float* mask = selection ? selection->tile(key.tx, key.ty) : nullptr;
        if (selection && !mask) continue;
        // Requested after the mask test, so tiles outside the selection are not opened for
        // writing.
        float* px = out.tile_mut(key.tx, key.ty);
        for (int32_t i = 0; i < kTileSize * kTileSize; ++i) {
            float* p = px + size_t(i) * 4;
            if (!(p[3] > 0.f)) continue;
            // The clamp keeps the gradient position in 0 … 1 even when stored channels lie outside
            // that range.
            float t = std::clamp(0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2], 0.f, 1.f);
            if (s.reverse) t = 1.f - t;
            const Rgba g = gradient_sample(s.gradient, t, foreground, background, s.method);
            float c[3] = {g.r, g.g, g.b};
            if (s.dither) {
                const int32_t x = key.tx * kTileSize + i % kTileSize, y = key.ty * kTileSize + i / kTileSize;
                // Maps the hash to an offset of at most 1/255 either way: 0.75 gives +0.5/255. It
                // is keyed by document coordinates, so the pattern does not restart at tile
                // borders, and all three channels share it.
                const float n = (2.f * coord_hash_unit(x, y, kDitherSeed) - 1.f) / 255.f;
                for (float& v : c) v = std::clamp(v + n, 0.f, 1.f);
            }
            const float w = mask ? mask[i] : 1.f;
            // A mask weight of 0.25 moves the colour a quarter of the way. The loop stops before
            // p[3], so alpha is kept.
            for (size_t k = 0; k < 3; ++k) p[k] = p[k] + w * (c[k] - p[k]);
        }
    }
    return out;
}

ApplyOpResult gradient_map_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                 const OpContext& context) {
    // The map holds every key of the operation's description once apply_op has completed it,
    // and the custom gradient's keys as the caller gave them.
    const GradientMapSettings settings = gradient_map_settings(params, params);
    return gradient_map_pixel_pass(tiles, selection, settings, context.foreground, context.background);
}

}  // namespace orvane
