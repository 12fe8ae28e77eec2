/*
 * Replaces colour by the midpoint of its extremes, in place on interleaved RGBA floats, and leaves
 * selection weighting to the shared tile walk.
 */
#include "ops/adjust/desaturate_pixel_pass.h"

#include <algorithm>
#include <cmath>

#include "pixels/tile_pixel_walk.h"

namespace orvane {

void desaturate_pixels(float* rgba, size_t count) {
    for (size_t p = 0; p < count * 4; p += 4) {
        const float hi = std::fmax(std::fmax(rgba[p], rgba[p + 1]), rgba[p + 2]);
        const float lo = std::fmin(std::fmin(rgba[p], rgba[p + 1]), rgba[p + 2]);
        // Extremes of 0.6 and 0.2 give 0.399998; the outer maximum keeps black from going below 0.
        const float l = std::max(0.f, (hi + lo) * 0.5f - 0.000002f);
        rgba[p] = rgba[p + 1] = rgba[p + 2] = l;
    }
}

TileMap desaturate_pixel_pass(const TileMap& tiles, const MaskTiles* selection) {
    return map_layer_pixels_in_selection(tiles, selection, desaturate_pixels);
}

}  // namespace orvane
