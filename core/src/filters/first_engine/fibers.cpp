/*
 * Paints the whole document rectangle with a noise texture and lays it over the layer through the
 * selection. The parameters are first turned into a key, two scales and a contrast; each pixel
 * then samples the noise at its document position and mixes the two context colours by the result.
 * The layer's own pixels play no part in the texture.
 */
#include "filters/first_engine/fibers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/parallel.h"
#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"
#include "pixels/cloud_noise.h"
#include "pixels/tile_blend.h"

namespace orvane {

FibersSettings fibers_settings(const ParamMap& params) {
    // The lower bound of 1 keeps the divisions and powers below finite at zero, and it also
    // replaces NaN.
    const float v = std::max(1.f, param_or_zero(params, "variance"));
    const float s = std::max(1.f, param_or_zero(params, "strength"));
    const float seed = param_or_zero(params, "seed");
    // Converting a float outside the range of uint32_t is undefined, so NaN and negative seeds
    // become 0 and seeds from 2^32 up become the largest value.
    const uint32_t seed_bits = !(seed > 0.f) ? 0u
                               : seed >= 4294967296.f ? std::numeric_limits<uint32_t>::max()
                                                      : uint32_t(seed);
    FibersSettings out;
    out.key = seed_bits ^ 0xF1B3u;
    // The scales divide the coordinates, so a smaller scale means faster change. Variance 16 and
    // strength 4 give x_scale 0.07, y_scale 1 and contrast 2: the noise moves about 14 times
    // faster across than down, which makes upright strands.
    out.x_scale = std::pow(s * 0.25f, 0.2f) * std::pow(16.f / v, 1.7f) * 0.07f;
    out.y_scale = std::pow(4.f / s, 0.4f) * std::pow(16.f / v, 1.8f);
    out.contrast = 2.f * std::pow(v * 0.0625f, 0.35f);
    return out;
}

float fibers_value(const FibersSettings& s, int32_t x, int32_t y) {
    const float v = cloud_noise(float(x) / s.x_scale, float(y) / s.y_scale, s.key);
    // Contrast spreads the noise about its middle: with contrast 2, 0.7 becomes 0.9, while 0.8
    // would reach 1.1 and is cut to 1.
    return std::clamp((v - 0.5f) * s.contrast + 0.5f, 0.f, 1.f);
}

ApplyOpResult fibers_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context) {
    const FibersSettings s = fibers_settings(params);
    const Rect& c = context.rect;
    Result<std::vector<float>> out = checked_zero_buffer(c, 4);
    if (!out.ok()) return out.error();
    const Rgb& fg = context.foreground;
    const Rgb& bg = context.background;
    stoppable_row_chunks(c.height, 8, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                const float v = fibers_value(s, c.x + x, c.y + y);
                float* p = &(*out)[(size_t(y) * size_t(c.width) + size_t(x)) * 4];
                p[0] = fg.r + v * (bg.r - fg.r);
                p[1] = fg.g + v * (bg.g - fg.g);
                p[2] = fg.b + v * (bg.b - fg.b);
                // Full alpha makes premultiplied and straight colour the same, and it fills parts
                // of the rectangle where the layer was empty.
                p[3] = 1.f;
            }
    });
    if (stop_raised()) return CoreError::stopped();
    // A fresh map of the rectangle's tiles; without a selection it is the layer.
    return blend_tiles_through_mask(tiles, TileMap::from_dense_rect(c, *out), selection);
}

}  // namespace orvane
