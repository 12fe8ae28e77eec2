/*
 * Replaces each pixel of a rectangle by the mean of samples on an arc around the centre or on a
 * line through it. The settings fix the sweep and the quality, the distance from the centre then
 * decides the number of samples, and the result is blended back through the selection. Samples
 * come from a separate input buffer, so rows are independent. Positions and the centre's
 * percentages are relative to the rectangle.
 */
#include "filters/first_engine/radial_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/parallel.h"
#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/buffer_sampling.h"
#include "pixels/tile_blend.h"

namespace orvane {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// Path length in pixels. Zoom factors run from 1 + strength to 1 - strength, hence 2 · d ·
// strength; a spin of 10 degrees at d = 100 is an arc of about 17.5.
float blur_length(const RadialBlurSettings& s, float d) {
    return s.zoom ? 2.f * d * s.zoom_strength : s.amount * kRadiansPerDegree * d;
}

}  // namespace

RadialBlurSettings radial_blur_settings(const ParamMap& params) {
    RadialBlurSettings s;
    s.zoom = param_or_zero(params, "method") >= 0.5f;
    s.amount = param_or_zero(params, "amount");
    s.zoom_strength = s.amount / 100.f * 0.245f + 0.0005f;
    const float q = param_or_zero(params, "quality");
    const int32_t quality = q > 0.f ? int32_t(std::min(q, 2.f)) : 0;
    constexpr float kSteps[3] = {2.f, 1.f, 0.5f};
    constexpr int32_t kLimits[3] = {64, 256, 512};
    s.step = kSteps[quality];
    s.sample_limit = kLimits[quality];
    return s;
}

RadialSamples radial_blur_samples(const RadialBlurSettings& s, float d) {
    const float needed = std::ceil(blur_length(s, d) / s.step);
    RadialSamples out;
    // The cap comes before the cast because converting a float beyond int64_t is undefined. NaN
    // and short paths give 1, so taken is a valid divisor. Zoom at amount 100, d = 1000 and
    // quality 0 needs ceil(491 / 2) = 246 samples and takes 64.
    out.needed = needed > 1.f ? (needed < 1e15f ? int64_t(needed) : int64_t(1e15)) : 1;
    out.taken = int32_t(std::min<int64_t>(out.needed, s.sample_limit));
    return out;
}

ApplyOpResult radial_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                const OpContext& context) {
    const RadialBlurSettings s = radial_blur_settings(params);
    const Rect r = narrow_to_selection_bounds(selection, context).rect;
    Result<std::vector<float>> in = read_tiles_to_buffer(tiles, r);
    if (!in.ok()) return in.error();
    Result<std::vector<float>> out = checked_zero_buffer(r, 4);
    if (!out.ok()) return out.error();
    const float cx = float(r.width) * param_or_zero(params, "cx") / 100.f;
    const float cy = float(r.height) * param_or_zero(params, "cy") / 100.f;
    const float angle = s.amount * kRadiansPerDegree;
    const bool finished = stoppable_row_chunks(r.height, 1, [&](int32_t y0, int32_t y1) {
        for (int32_t j = y0; j < y1; ++j)
            for (int32_t i = 0; i < r.width; ++i) {
                const float dx = float(i) + 0.5f - cx, dy = float(j) + 0.5f - cy;
                const RadialSamples n = radial_blur_samples(s, std::sqrt(dx * dx + dy * dy));
                float phase = 0.5f;
                // Past the limit the samples lie further apart than the step. A phase hashed from
                // the position shifts them differently per pixel, so the gaps show as grain
                // instead of repeated edges.
                if (n.needed > s.sample_limit) {
                    const uint32_t v = uint32_t(j) * 1574425839u + uint32_t(i) * 2594826573u;
                    phase = float(v >> 8) * 0x1p-24f;
                }
                float sum[4] = {0, 0, 0, 0};
                for (int32_t k = 0; k < n.taken; ++k) {
                    // Offsets are centred on the pixel: 4 samples at phase 0.5 lie at -0.375,
                    // -0.125, 0.125 and 0.375, and a single one at 0, the pixel itself.
                    const float w = (float(k) + phase) / float(n.taken) - 0.5f;
                    float px, py;
                    if (s.zoom) {
                        const float f = 1.f - 2.f * s.zoom_strength * w;
                        px = cx + dx * f;
                        py = cy + dy * f;
                    } else {
                        const float theta = angle * w;
                        px = cx + dx * std::cos(theta) - dy * std::sin(theta);
                        py = cy + dx * std::sin(theta) + dy * std::cos(theta);
                    }
                    // Paths that leave the rectangle go on reading its border pixels.
                    px = std::clamp(px, 0.5f, float(r.width) - 0.5f);
                    py = std::clamp(py, 0.5f, float(r.height) - 0.5f);
                    const std::array<float, 4> p = sample_bilinear_buffer(*in, r.width, r.height, px, py);
                    for (size_t c = 0; c < 4; ++c) sum[c] += p[c];
                }
                float* o = &(*out)[(size_t(j) * size_t(r.width) + size_t(i)) * 4];
                for (size_t c = 0; c < 4; ++c) o[c] = sum[c] / float(n.taken);
            }
    });
    if (!finished) return CoreError::stopped();
    // The selection-rectangle cycle: no replace step, so without a selection only R stays.
    return blend_tiles_through_mask(tiles, TileMap::from_dense_rect(r, *out), selection);
}

}  // namespace orvane
