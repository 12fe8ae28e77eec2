/*
 * Builds a replacement sky in stages that depend on each other: the sky mask is blurred, ramped
 * into layer-mask values, and searched for the horizon row that sets the gradient's length. The
 * sky and mask tiles are then painted in parallel, along with the sky's mean colour. That mean
 * tints the active layer where the same mask is low. The results are returned as parts, so the
 * active layer's pixels are not changed here.
 */
#include "image/sky_replacement.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/parallel.h"
#include "image/canvas_pixel_walk.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/cloud_noise.h"
#include "selection/select_sky_focus.h"

namespace orvane {
namespace {

struct SkyPreset {
    Rgb top, horizon;
    float cover;
    Rgb tint;
};

constexpr Rgb kWhiteCloud{0.97f, 0.97f, 0.98f}, kWarmCloud{1.f, 0.75f, 0.6f};
constexpr std::array<SkyPreset, 5> kPresets{{
    {{0.15f, 0.4f, 0.85f}, {0.65f, 0.82f, 0.98f}, 0.4f, kWhiteCloud},   // Blue Sky
    {{0.2f, 0.25f, 0.55f}, {1.f, 0.55f, 0.25f}, 0.3f, kWarmCloud},      // Sunset
    {{0.12f, 0.2f, 0.38f}, {0.55f, 0.62f, 0.72f}, 0.75f, kWhiteCloud},  // Dramatic Clouds
    {{0.06f, 0.08f, 0.25f}, {0.55f, 0.35f, 0.55f}, 0.3f, kWarmCloud},   // Dusk
    {{0.62f, 0.66f, 0.7f}, {0.85f, 0.87f, 0.9f}, 0.5f, kWhiteCloud},    // Overcast
}};

// cloud_noise multiplies its seed by this odd constant; seed index + 4242 gives the
// presets' first-octave seed index · 0xCB1AB31F + 0x806C17AE.
constexpr uint32_t kSkySeedOffset = 4242;

// Fade Edge's box blur of the mask, run on the first channel of an RGBA buffer.
Status blur_mask(std::vector<float>& m, int32_t w, int32_t h, int32_t radius) {
    // The size check comes before the allocation, since the RGBA copy takes four times the floats
    // of the mask itself.
    if (!dense_buffer_floats(Rect{0, 0, w, h}, 8)) return CoreError::message("the area is too large to process");
    std::vector<float> rgba(m.size() * 4, 0.f);
    for (size_t i = 0; i < m.size(); ++i) rgba[4 * i] = m[i];
    box_blur_buffer(rgba, w, h, float(radius), 3);
    for (size_t i = 0; i < m.size(); ++i) m[i] = rgba[4 * i];
    return {};
}

// The mean covers every canvas pixel of the generated sky, including those the mask will hide.
struct SkyTiles {
    TileMap sky, mask;
    Rgb mean;
};

// The sky image and the mask layer's pixels, one tile per job; the mean colour is summed
// per tile and folded in tile order.
SkyTiles paint_sky(const SkyReplacementParams& p, std::span<const float> m, int32_t w, int32_t h, int32_t horizon) {
    // Needs w and h of at least 1 for the tile counts and horizon of at least 1 for the gradient
    // division; sky_horizon_row guarantees the latter.
    const SkyPreset& preset = kPresets[std::min<uint32_t>(p.sky, 4)];
    const float D = float(std::max(w, h));
    // The noise scale follows the longer side, so the cloud layout keeps its proportions at any
    // size. With a longer side of 2048, fx is 0.25 and fy about 0.556; the faster vertical step
    // makes the clouds wider than tall.
    const float sx = std::max(0.25f * D, 0.01f), sy = std::max(0.45f * (0.25f * D), 0.01f);
    const float fx = 128.f / sx, fy = 128.f / sy;
    const uint32_t seed = std::min<uint32_t>(p.sky, 4) + kSkySeedOffset;
    const float lift = 0.3f * p.brightness / 100.f, warm = 0.12f * p.temperature / 100.f;
    const int32_t cols = tile_of(w - 1) + 1, rows = tile_of(h - 1) + 1;
    struct Painted {
        ColorTileRef sky, mask;
        std::array<double, 3> sum{};
    };
    auto painted = parallel_collect(size_t(cols) * size_t(rows), [&](size_t i) {
        const int32_t x0 = int32_t(i % size_t(cols)) * kTileSize, y0 = int32_t(i / size_t(cols)) * kTileSize;
        Painted out{make_zero_tile<kColorTileFloats>(), make_zero_tile<kColorTileFloats>(), {}};
        for (int32_t y = y0; y < std::min(h, y0 + kTileSize); ++y) {
            // The gradient reaches the horizon colour at the horizon row and holds it below.
            const float t = std::min(float(y) / float(horizon), 1.f);
            const Rgb base{preset.top.r + (preset.horizon.r - preset.top.r) * t,
                           preset.top.g + (preset.horizon.g - preset.top.g) * t,
                           preset.top.b + (preset.horizon.b - preset.top.b) * t};
            for (int32_t x = x0; x < std::min(w, x0 + kTileSize); ++x) {
                float n = cloud_noise(float(x) * fx, float(y) * fy, seed);
                // Stretches the noise contrast threefold around 0.5: 0.4 becomes 0.2 and 0.6
                // becomes 0.8.
                n = std::clamp((n - 0.5f) * 3.f + 0.5f, 0.f, 1.f);
                // Noise up to 1 − cover stays clear sky. With a cover of 0.4, n = 0.6 gives 0, n =
                // 0.8 gives 0.8 and n = 0.85 already gives 1. The last factor thins clouds to half
                // strength at the horizon.
                const float cloud = std::clamp((n + preset.cover - 1.f) / std::max(preset.cover, 0.01f) * 1.6f, 0.f, 1.f) *
                                    (1.f - 0.5f * t);
                const float light = 0.75f + 0.25f * n;
                // Blends from the gradient colour to the shaded cloud tint by the cloud amount,
                // then adds the brightness lift.
                auto channel = [&](float b, float tint) { return b + cloud * (light * tint - b) + lift; };
                // The inner clamp makes warmth act on a displayable value: 1.1 with a warmth of
                // −0.1 ends at 0.9, where a single clamp would leave 1. Blue gets the opposite
                // shift and green none.
                const float r = std::clamp(std::clamp(channel(base.r, preset.tint.r), 0.f, 1.f) + warm, 0.f, 1.f);
                const float g = std::clamp(channel(base.g, preset.tint.g), 0.f, 1.f);
                const float b = std::clamp(std::clamp(channel(base.b, preset.tint.b), 0.f, 1.f) - warm, 0.f, 1.f);
                const size_t at = 4 * (size_t(y - y0) * kTileSize + size_t(x - x0));
                float* s = out.sky->floats() + at;
                s[0] = r, s[1] = g, s[2] = b, s[3] = 1.f;
                const float v = m[size_t(y) * size_t(w) + size_t(x)];
                float* k = out.mask->floats() + at;
                k[0] = k[1] = k[2] = v, k[3] = 1.f;
                // Each job adds to its own sum, so the threads share no writable state.
                out.sum[0] += r, out.sum[1] += g, out.sum[2] += b;
            }
        }
        return out;
    });
    SkyTiles result;
    std::array<double, 3> sum{};
    for (size_t i = 0; i < painted.size(); ++i) {
        const int32_t tx = int32_t(i % size_t(cols)), ty = int32_t(i / size_t(cols));
        result.sky.put_tile(tx, ty, std::move(painted[i].sky));
        result.mask.put_tile(tx, ty, std::move(painted[i].mask));
        // Folding in tile order keeps the rounding of the mean the same however the jobs were
        // scheduled.
        for (int c = 0; c < 3; ++c) sum[c] += painted[i].sum[c];
    }
    const double count = double(w) * double(h);
    result.mean = Rgb{float(sum[0] / count), float(sum[1] / count), float(sum[2] / count)};
    return result;
}

}  // namespace

SkyEdgeRamp sky_edge_ramp(float fade, float shift) {
    // The minimum half-width of 0.02 keeps the ramp's width from reaching 0, which the caller
    // divides by. A fade of 20 with no shift gives low 0.41 and width 0.18, centred on 0.5; a
    // shift of 100 lowers low by 0.4 and so enlarges the sky.
    const float a = std::max(0.45f * fade / 100.f, 0.02f);
    return SkyEdgeRamp{0.5f - shift / 250.f - a, 2.f * a};
}

int32_t sky_fade_radius(float fade, int32_t longest) {
    // A fade of 20 on a longer side of 4000 gives 16. On a side of 100 it gives 0.4, which rounds
    // to 0, and the caller then skips the blur.
    return int32_t(std::lround(fade / 100.f * 0.02f * float(longest)));
}

int32_t sky_horizon_row(std::span<const float> mask, int32_t width, int32_t height) {
    int32_t h = height / 2;
    // Searching upward from the bottom lets the first matching row end the scan. One pixel above
    // 0.5 is enough, so a small patch of sky low in the picture moves the horizon down to it.
    for (int32_t y = height - 1; y >= 0; --y) {
        const auto row = mask.subspan(size_t(y) * size_t(width), size_t(width));
        if (std::any_of(row.begin(), row.end(), [](float v) { return v > 0.5f; })) {
            h = y;
            break;
        }
    }
    return std::max(h, 1);
}

Result<SkyReplacementParts> build_sky_replacement(EditSession& session, const SkyReplacementParams& p) {
    Result<std::vector<float>> sky = sky_mask(session);
    if (!sky) return sky.error();
    std::vector<float>& m = *sky;
    const int32_t w = int32_t(session.document.width), h = int32_t(session.document.height);
    const int32_t radius = sky_fade_radius(p.fade, std::max(w, h));
    if (radius >= 1) ORVANE_TRY(blur_mask(m, w, h, radius));
    const SkyEdgeRamp ramp = sky_edge_ramp(p.fade, p.shift);
    // The ramp is applied in place, so the horizon search, the mask layer and the foreground tint
    // below all use these final values.
    for (float& v : m) v = std::clamp((v - ramp.low) / ramp.width, 0.f, 1.f);
    const SkyTiles painted = paint_sky(p, m, w, h, sky_horizon_row(m, w, h));

    SkyReplacementParts parts;
    // The new layers take their ids only here, after the last step that can fail, so an error does
    // not use any up.
    parts.sky = session.document.new_raster_layer("Sky");
    parts.sky.content = painted.sky;
    Layer mask_layer = session.document.new_raster_layer("Layer Mask");
    mask_layer.content = painted.mask;
    parts.sky.mask = LayerMask(std::move(mask_layer), 0.f);

    // Full lighting moves foreground pixels at most 35 % of the way to the tint; the default of 30
    // gives 0.105.
    const float strength = p.lighting / 100.f * 0.35f;
    // No active layer, or a group, only leaves the foreground as it is.
    const Result<LayerId> active = session.active_layer_id();
    const TileMap* target = nullptr;
    if (active) {
        if (Result<const TileMap*> tiles = session.document.layer_tiles(*active)) target = *tiles;
    }
    if (strength > 0.f && target) {
        const MaskTiles* selection = session.document.selection ? &*session.document.selection : nullptr;
        const Rgb mean = painted.mean;
        parts.lit_layer = *active;
        parts.lit_tiles = recolour_canvas_pixels(*target, selection, w, h, [&](int32_t x, int32_t y, const Rgba& c) {
            const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            // Where the mask is 1 the pixel is left alone, and where it is 0 the full strength
            // applies. A grey of 0.5 under a mean blue of 0.9 aims at 0.72, so at strength 0.105
            // its blue rises to about 0.523.
            const float f = (1.f - m[size_t(y) * size_t(w) + size_t(x)]) * strength;
            return Rgb{std::clamp(c.r + f * (1.6f * luma * mean.r - c.r), 0.f, 1.f),
                       std::clamp(c.g + f * (1.6f * luma * mean.g - c.g), 0.f, 1.f),
                       std::clamp(c.b + f * (1.6f * luma * mean.b - c.b), 0.f, 1.f)};
        });
    }
    return parts;
}

}  // namespace orvane
