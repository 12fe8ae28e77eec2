/*
 * Kernels are bound to operation ids here, mostly as thin adapters that read named parameters from
 * the resolved map and call the blur and sharpen filters. The fixed 3 × 3 kernels take a detour:
 * they are written out as parameters and run through apply_op as the custom filter, so that
 * operation must be in the table too. Average blur first measures one colour over the whole map
 * and then paints it, while noise is computed tile by tile in parallel. Noise depends only on
 * pixel position, channel and settings, so no random state is shared between threads.
 */
#include "ops/blur_sharpen/blur_sharpen_ops.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "base/parallel.h"
#include "ops/apply_op.h"
#include "ops/op_table.h"
#include "pixels/blur/blur_filters.h"
#include "pixels/blur/sharpen_filters.h"
#include "pixels/tile_blend.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {
namespace {

constexpr size_t kTilePixels = size_t(kTileSize) * kTileSize;

// A key absent from the resolved map reads as 0.
float param(const ParamMap& params, const char* key) {
    const auto it = params.find(key);
    return it == params.end() ? 0.f : it->second;
}

// The context bounds as the clamp rectangle of the blurs that repeat the canvas edge.
std::optional<Rect> canvas_of(const OpContext& context) {
    // An empty context rectangle means no canvas to clamp to, which is passed on as no rectangle
    // at all instead of one of zero size.
    if (context.rect.empty()) return std::nullopt;
    return context.rect;
}

TileMapKernel fixed(FixedKernel kernel) {
    return [kernel](const TileMap& tiles, const MaskTiles* selection, const ParamMap&, const OpContext& context) {
        return apply_fixed_kernel(tiles, selection, context, kernel);
    };
}

ApplyOpResult average_blur(const TileMap& tiles, const MaskTiles* selection, const ParamMap&, const OpContext&) {
    // The selection acts twice: it weights the mean here, then limits where the mean is painted.
    // Alpha is left alone by the loop below.
    const Rgb mean = average_colour(tiles, selection);
    return map_layer_pixels_in_selection(tiles, selection, [mean](float* rgba, size_t count) {
        for (size_t p = 0; p < count * 4; p += 4) {
            rgba[p] = mean.r;
            rgba[p + 1] = mean.g;
            rgba[p + 2] = mean.b;
        }
    });
}

// Mixes a pixel's hash h with a salt i. The arithmetic is unsigned, so overflow wraps and the same
// inputs give the same value on every run.
uint32_t uniform_hash(uint32_t h, uint32_t i) {
    uint32_t v = (i * 0xCB1AB31Fu) ^ h;
    v ^= v >> 13;
    v *= 0x5BD1E995u;
    return v;
}

// Maps a hash to 0 ≤ r < 1. The shifted part has 17 bits, so the exclusive or stays below 2^24,
// which a float holds exactly.
float unit_of(uint32_t v) { return float((v & 0xFFFFFFu) ^ (v >> 15)) * (1.f / 16777216.f); }

}  // namespace

ApplyOpResult apply_fixed_kernel(const TileMap& tiles, const MaskTiles* selection, const OpContext& context,
                                 const FixedKernel& kernel) {
    ParamMap params;
    // Weights are stored row by row, so row 1, column 2 reads index 5 and becomes "k12".
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            params["k" + std::to_string(row) + std::to_string(col)] = kernel.weights[size_t(row * 3 + col)];
    params["scale"] = kernel.scale;
    params["offset"] = 0.f;
    return apply_op("filter.other.custom", tiles, selection, params, context);
}

Rgb average_colour(const TileMap& tiles, const MaskTiles* selection) {
    double sw = 0, sr = 0, sg = 0, sb = 0;
    for (const TileCoord& c : tiles.sorted_coords()) {
        const float* weights = nullptr;
        if (selection) {
            weights = selection->tile(c.tx, c.ty);
            // A mask without a tile here selects nothing in it, so the tile adds no weight.
            if (!weights) continue;
        }
        const float* px = tiles.tile(c.tx, c.ty);
        for (size_t i = 0; i < kTilePixels; ++i) {
            // Alpha as weight keeps faint pixels from pulling the mean: red 1 at alpha 1 and red 0
            // at alpha 0.25 give 1 / 1.25 = 0.8, not 0.5.
            double w = px[4 * i + 3];
            if (weights) w *= double(weights[i]);
            sw += w;
            sr += w * px[4 * i];
            sg += w * px[4 * i + 1];
            sb += w * px[4 * i + 2];
        }
    }
    // Written as a negated test so that a NaN weight sum also ends in black, as does an empty map,
    // before any division.
    if (!(sw > 0)) return Rgb{0.f, 0.f, 0.f};
    return Rgb{float(sr / sw), float(sg / sw), float(sb / sw)};
}

float add_noise_sample(bool gaussian, float g, float u, int32_t x, int32_t y, uint32_t k) {
    const uint32_t h = (uint32_t(x) * 0x8DA6B343u) ^ (uint32_t(y) * 0xD8163841u);
    if (gaussian) {
        float sum = 0.f;
        // Six uniform values summed approximate a bell curve around 3, which is subtracted below.
        // The salts for k = 0, 1, 2 are 16–21, 22–27 and 28–33, so channels share no draw and none
        // meets the uniform branch's 2–4.
        for (uint32_t i = 6 * k + 16; i <= 6 * k + 21; ++i) sum += unit_of(uniform_hash(h, i));
        return round_half_away((sum - 3.f) * g) / 255.f;
    }
    // With u = 5 and a draw of 0.2, 11 · 0.2 = 2.2 rounds to 2, and 2 − 5 gives −3/255.
    return (round_half_away((2.f * u + 1.f) * unit_of(uniform_hash(h, k + 2))) - u) / 255.f;
}

TileMap add_noise_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params) {
    // Percent to 8-bit levels: amount 20 gives u = 51.
    const float u = round_half_away(param(params, "amount") * 2.55f);
    // The sum of six uniform draws has a standard deviation of √0.5, so the factor √2 brings the
    // Gaussian spread back to about u levels. For u = 51, g is 72.
    const float g = round_half_away(u * 1.4142135f);
    const bool gaussian = param(params, "distribution") >= 0.5f;
    const bool mono = param(params, "mono") >= 0.5f;
    const std::vector<TileCoord> coords = tiles.sorted_coords();
    auto noisy = parallel_collect(coords.size(), [&](size_t t) {
        const TileCoord c = coords[t];
        auto out = copy_tile(*tiles.shared_tile(c.tx, c.ty));
        float* px = out->floats();
        for (size_t i = 0; i < kTilePixels; ++i) {
            float* p = px + 4 * i;
            // Pixels with zero alpha keep their stored colour; the negated test skips a NaN alpha
            // as well.
            if (!(p[3] > 0.f)) continue;
            // Document coordinates, not tile-local ones, feed the hash, so the pattern does not
            // repeat from tile to tile.
            const int32_t x = c.tx * kTileSize + int32_t(i % kTileSize);
            const int32_t y = c.ty * kTileSize + int32_t(i / kTileSize);
            // In mono mode one draw with salt 0 serves all three channels, which shifts them
            // equally until the clamp.
            const float shared = mono ? add_noise_sample(gaussian, g, u, x, y, 0) : 0.f;
            for (uint32_t k = 0; k < 3; ++k) {
                const float n = mono ? shared : add_noise_sample(gaussian, g, u, x, y, k);
                p[k] = clamp01(p[k] + n);
            }
        }
        return out;
    });
    TileMap result = tiles;
    for (size_t t = 0; t < coords.size(); ++t) result.put_tile(coords[t].tx, coords[t].ty, std::move(noisy[t]));
    if (!selection) return result;
    return blend_tiles_through_mask(tiles, std::move(result), selection);
}

// The weights of each fixed kernel below add up to its scale (8, 14, 4 and 4); keep that balance
// when changing one.
void attach_blur_sharpen_kernels() {
    attach_op_kernels({
        {"filter.blur.gaussian",
         [](const TileMap& t, const MaskTiles* s, const ParamMap& p, const OpContext& c) {
             return gaussian_blur_tiles(t, param(p, "radius"), s, canvas_of(c));
         }},
        {"filter.blur.box",
         [](const TileMap& t, const MaskTiles* s, const ParamMap& p, const OpContext&) {
             return box_blur_tiles(t, param(p, "radius"), s);
         }},
        {"filter.other.high_pass",
         [](const TileMap& t, const MaskTiles* s, const ParamMap& p, const OpContext& c) {
             return high_pass_tiles(t, param(p, "radius"), s, canvas_of(c));
         }},
        {"filter.sharpen.unsharp_mask",
         [](const TileMap& t, const MaskTiles* s, const ParamMap& p, const OpContext& c) {
             // Amount goes in as a fraction, 150 becoming 1.5, whereas smart sharpen receives the
             // number undivided.
             return unsharp_mask_tiles(t, param(p, "radius"), param(p, "amount") / 100.f, param(p, "threshold"), s,
                                       canvas_of(c));
         }},
        {"filter.sharpen.smart",
         [](const TileMap& t, const MaskTiles* s, const ParamMap& p, const OpContext&) {
             return smart_sharpen_tiles(t, param(p, "radius"), param(p, "amount"), s);
         }},
        {"filter.blur.blur", fixed({{0, 1, 0, 1, 4, 1, 0, 1, 0}, 8})},
        {"filter.blur.blur_more", fixed({{1, 2, 1, 2, 2, 2, 1, 2, 1}, 14})},
        {"filter.sharpen.sharpen", fixed({{0, -1, 0, -1, 8, -1, 0, -1, 0}, 4})},
        {"filter.sharpen.more", fixed({{-1, -1, -1, -1, 12, -1, -1, -1, -1}, 4})},
        {"filter.blur.average", average_blur},
        {"filter.noise.add",
         [](const TileMap& t, const MaskTiles* s, const ParamMap& p, const OpContext&) {
             return ApplyOpResult(add_noise_tiles(t, s, p));
         }},
    });
    // Gaussian Blur's rows flow through its passes a band at a time already.
    (void)set_op_band_kernel("filter.blur.gaussian", [](const TileMap& t, const MaskTiles* s, const ParamMap& p,
                                                       const OpContext& c, const TileBandSink& sink) {
        // Takes the same radius, selection and canvas rectangle as the whole-map kernel above; a
        // change to one must be made to both.
        return gaussian_blur_tiles_to_bands(t, param(p, "radius"), s, canvas_of(c), sink);
    });
    // A blur of the layer reduced to a display level by the radius reduced alike is close
    // to the display level of the blur: the live preview's quick picture.
    for (const char* id : {"filter.blur.gaussian", "filter.blur.box"}) (void)set_op_level_lengths(id, {"radius"});
}

}  // namespace orvane
