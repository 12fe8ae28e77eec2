/*
 * Draws an opaque grey square into a temporary tile map, renders the style's effects around it
 * over a c by c area, and converts the result to packed bytes.
 */
#include "composite/style_preview.h"

#include <algorithm>

#include "base/numeric.h"
#include "composite/layer_effects.h"
#include "pixels/tile_map.h"

namespace orvane {

std::vector<uint8_t> render_style_preview_rgba8(const LayerStyle& style, uint32_t size) {
    const int32_t c = int32_t(std::clamp<uint32_t>(size, 8, 256));
    // A margin of about a fifth of the side, rounded down, leaves room for effects outside the
    // square. For c = 256 it is 51, so the square covers pixels 51 to 204.
    const int32_t m = int32_t((int64_t(c) * 13108) / 65536);
    TileMap sample;
    // The sample square fits in the first tile (c ≤ 256).
    if (c - 2 * m > 0) {
        float* tile = sample.tile_mut(0, 0);
        for (int32_t y = m; y < c - m; ++y)
            for (int32_t x = m; x < c - m; ++x) {
                float* px = tile + (size_t(y) * kTileSize + size_t(x)) * 4;
                px[0] = px[1] = px[2] = 0.82f;
                px[3] = 1.f;
            }
    }
    const DenseBuffer buffer =
        render_layer_effects_buffer(sample, nullptr, nullptr, style, 1.f, Rect{0, 0, c, c});
    std::vector<uint8_t> out(size_t(c) * size_t(c) * 4);
    for (int32_t y = 0; y < c; ++y)
        for (int32_t x = 0; x < c; ++x) {
            // The buffer's rect starts at 0, 0 and is c wide, so both arrays share one pixel
            // index.
            const Rgba px = buffer.pixels[size_t(y) * size_t(c) + size_t(x)];
            uint8_t* o = &out[(size_t(y) * size_t(c) + size_t(x)) * 4];
            o[0] = to_byte(px.r);
            o[1] = to_byte(px.g);
            o[2] = to_byte(px.b);
            o[3] = to_byte(px.a);
        }
    return out;
}

}  // namespace orvane
