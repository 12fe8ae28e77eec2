/*
 * Rewrites the colours of tile maps for the mode conversions. Each pass hands a small colour
 * function to a shared wrapper, which steps through the pixels four floats at a time, while the
 * tile walk deals with the selection. The colour functions write in place through the pointer they
 * get, so they read their inputs before overwriting them, and they leave the fourth float alone.
 */
#include "image/colour_mode_passes.h"

#include <algorithm>

#include "composite/soft_proof.h"
#include "pixels/colour_transfer.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {
namespace {

// Runs `colour` on the red, green and blue of every pixel; alpha stays.
template <class F>
TileMap map_colour(const TileMap& tiles, const MaskTiles* selection, F colour) {
    return map_layer_pixels_in_selection(tiles, selection, [&colour](float* rgba, size_t count) {
        for (size_t p = 0; p < count * 4; p += 4) colour(rgba + p);
    });
}

}  // namespace

TileMap grayscale_pixel_pass(const TileMap& tiles, const MaskTiles* selection) {
    return map_colour(tiles, selection, [](float* c) {
        const float r = srgb_to_linear(c[0]), g = srgb_to_linear(c[1]), b = srgb_to_linear(c[2]);
        // The weights add up to 1, so a neutral grey keeps its value, apart from rounding.
        const float y = std::clamp(0.2225f * r + 0.7169f * g + 0.0606f * b, 0.f, 1.f);
        const float v = linear_to_srgb(y);
        c[0] = c[1] = c[2] = v;
    });
}

TileMap multichannel_pixel_pass(const TileMap& tiles, const MaskTiles* selection, uint32_t channel) {
    return map_colour(tiles, selection, [channel](float* c) {
        for (uint32_t k = 0; k < 3; ++k)
            if (k != channel) c[k] = 0.f;
    });
}

TileMap cmyk_pixel_pass(const TileMap& tiles, const MaskTiles* selection) {
    return map_colour(tiles, selection, [](float* c) {
        const Rgb out = simulate_cmyk_proof_pixel(Rgb{c[0], c[1], c[2]});
        c[0] = out.r;
        c[1] = out.g;
        c[2] = out.b;
    });
}

TileMap convert_profile_pixel_pass(const TileMap& tiles, const MaskTiles* selection,
                                   const WorkingSpaceColourFn& convert) {
    return map_colour(tiles, selection, [&convert](float* c) {
        const std::array<float, 3> out = convert({c[0], c[1], c[2]});
        c[0] = out[0];
        c[1] = out[1];
        c[2] = out[2];
    });
}

TileMap duotone_pixel_pass(const TileMap& tiles, const MaskTiles* selection, float factor, const Rgb& dark,
                           const Rgb& light) {
    return map_colour(tiles, selection, [factor, dark, light](float* c) {
        const float l = 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
        // Contrast pivots on 0.5: with factor 1.5, l = 0.7 gives 0.2 · 1.5 + 0.5 = 0.8.
        const float t = std::clamp((l - 0.5f) * factor + 0.5f, 0.f, 1.f);
        const float h = std::max(t - 0.85f, 0.f);
        // Seven tenths of the straight tone plus three tenths of its smoothstep, so t = 0.25 gives
        // 0.175 + 0.3 · 0.15625 ≈ 0.222.
        const float s = 0.7f * t + 0.3f * t * t * (3.f - 2.f * t);
        const float d[3] = {dark.r, dark.g, dark.b};
        const float li[3] = {light.r, light.g, light.b};
        // Up to t = 0.85 the colour lies between the two inks; above it, h lifts it towards white.
        // At t = 1, s is 1 and h is 0.15, which gives exactly white up to rounding.
        for (int k = 0; k < 3; ++k) c[k] = d[k] + s * (li[k] - d[k]) + h * (1.f - li[k]) / 0.15f;
    });
}

}  // namespace orvane
