/*
 * Tone-maps the layer by splitting log luminance into a blurred base and the detail left over,
 * adjusting each, and scaling the linear colour by the resulting brightness ratio.
 * hdr_toning_tiles runs whole-frame passes that depend on each other in order: log luminance,
 * blur, weight correction, mean, then the final colour. luminance_ratio handles the tone part for
 * one pixel, and vibrance and saturation follow on the encoded colour.
 */
#include "filters/extended/hdr_toning_op.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/parallel.h"
#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/colour_transfer.h"

namespace orvane {

namespace {

struct HdrSettings {
    float radius = 1.f;
    float strength = 0.f;
    float gamma = 0.05f;
    float exposure = 1.f;  // the factor 2^exposure
    float detail = 1.f;
    float shadow = 0.f, highlight = 0.f, vibrance = 0.f, saturation = 1.f;
};

HdrSettings hdr_params(const ParamMap& params) {
    HdrSettings s;
    s.radius = param_or(params, "radius", 0.f);
    s.strength = param_or(params, "strength", 0.f);
    // The floor keeps the exponent 1/γ in luminance_ratio at 20 or less and rules out a division
    // by zero.
    s.gamma = std::max(param_or(params, "gamma", 0.05f), 0.05f);
    const auto exposure = params.find("exposure");
    // The parameter counts in powers of two: 1 doubles the brightness and −1 halves it. A missing
    // key gives the factor 1 directly.
    s.exposure = exposure == params.end() ? 1.f : std::exp2(exposure->second);
    s.detail = param_or(params, "detail", 0.f) / 100.f + 1.f;
    s.shadow = param_or(params, "shadow", 0.f) / 100.f;
    s.highlight = param_or(params, "highlight", 0.f) / 100.f;
    s.vibrance = param_or(params, "vibrance", 0.f) / 100.f;
    s.saturation = param_or(params, "saturation", 0.f) / 100.f + 1.f;
    return s;
}

// The luminance ratio of one pixel, capped at 64; a ratio that is not finite (an overflow
// of (y · e)^(1/γ)) counts as the cap, so no NaN reaches the tiles.
float luminance_ratio(const HdrSettings& s, float log_l, float base, float mean) {
    // Strength pulls the base toward the mean and detail scales what the blur removed. With mean
    // −2, base −1, log_l −0.5, strength 1 and detail 1 the exponent is −2 + 0.5 + 0.5 = −1, so y
    // is about 0.37.
    const float y = std::exp(mean + (base - mean) / (s.strength + 1.f) + (log_l - base) * s.detail);
    const float p = std::pow(y * s.exposure, 1.f / s.gamma);
    // Shadow acts below 0.5 and highlight above it. Both terms are zero at 0.5, so the curve has
    // no jump there; p = 0.25 with shadow 1 gives c = 0.0625 and a curved value of 0.375.
    const float c = p < 0.5f ? (0.5f - p) * p * s.shadow : (1.f - p) * (p - 0.5f) * s.highlight;
    const float curved = std::max(p + 2.f * c, 0.f);
    const float f = std::min(curved / std::max(std::exp(log_l), 0.0001f), 64.f);
    return std::isfinite(f) ? f : 64.f;
}

}  // namespace

ApplyOpResult hdr_toning_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context) {
    const HdrSettings s = hdr_params(params);
    // Gives the blur real pixels from beyond the inner rectangle: a radius of 10.3 makes a margin
    // of 13. NaN is handled apart and leaves the two spare pixels.
    const int32_t margin = std::isnan(s.radius) ? 2 : to_i32(double(std::ceil(s.radius)) + 2.0);
    // The log-luminance buffer and its blurred copy.
    return run_padded_frame(
        tiles, selection, context, margin, 8,
        [&](std::span<const float> input, std::span<float> output, const Rect& padded) -> Status {
            const int32_t w = padded.width, h = padded.height;
            const size_t pixels = size_t(w) * size_t(h);
            std::vector<float> log_l(pixels * 4, 0.f);
            parallel_for_index(size_t(h), [&](size_t y) {
                for (size_t i = y * size_t(w); i < (y + 1) * size_t(w); ++i) {
                    const float* p = input.data() + i * 4;
                    float lin[3] = {0.f, 0.f, 0.f};
                    // Colours are divided by alpha before linearising. Transparent pixels stay
                    // black and enter the blur and the mean as log(0.0001), about −9.2; without
                    // the added 0.0001 they would be minus infinity and spoil both.
                    if (p[3] > 0.f)
                        for (size_t c = 0; c < 3; ++c) lin[c] = srgb_to_linear(p[c] / p[3]);
                    log_l[i * 4] = std::log(0.299f * lin[0] + 0.587f * lin[1] + 0.114f * lin[2] + 0.0001f);
                    log_l[i * 4 + 3] = 1.f;
                }
            });
            // A copy, because the last pass needs the sharp values next to the blurred ones.
            std::vector<float> base = log_l;
            box_blur_buffer(base, w, h, s.radius, 3);
            // The blur reads zeros beyond the buffer; the fourth channel (1 everywhere before
            // the blur) is the weight that reached each pixel, and dividing by it keeps the
            // base of a uniform image equal to its mean.
            parallel_for_index(size_t(h), [&](size_t y) {
                for (size_t i = y * size_t(w); i < (y + 1) * size_t(w); ++i)
                    if (base[i * 4 + 3] > 0.f) base[i * 4] /= base[i * 4 + 3];
            });
            // The mean in a fixed order: per-row sums, then the rows in turn.
            const std::vector<double> row_sums = parallel_collect(size_t(h), [&](size_t y) {
                double sum = 0.0;
                for (size_t i = y * size_t(w); i < (y + 1) * size_t(w); ++i) sum += double(base[i * 4]);
                return sum;
            });
            double total = 0.0;
            for (double r : row_sums) total += r;
            const float mean = float(total / double(std::max<size_t>(pixels, 1)));
            parallel_for_index(size_t(h), [&](size_t y) {
                for (size_t i = y * size_t(w); i < (y + 1) * size_t(w); ++i) {
                    const float* p = input.data() + i * 4;
                    const float a = p[3];
                    // The output starts as a copy of the input, so skipping a transparent pixel
                    // leaves it as it was.
                    if (!(a > 0.f)) continue;
                    const float f = luminance_ratio(s, log_l[i * 4], base[i * 4], mean);
                    float rgb[3];
                    for (size_t c = 0; c < 3; ++c)
                        rgb[c] = linear_to_srgb(std::clamp(srgb_to_linear(p[c] / a) * f, 0.f, 1.f));
                    const float l = 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2];
                    const float lo = std::min({rgb[0], rgb[1], rgb[2]}), hi = std::max({rgb[0], rgb[1], rgb[2]});
                    // Vibrance acts most on dull colours: the bracket is 1 for grey and 0 when the
                    // channels span the full range. With lo 0.4, hi 0.6, vibrance 0.5 and
                    // saturation 1 the weight is 0.8 × 0.5 + 1 = 1.4.
                    const float weight = (lo - hi + 1.f) * s.vibrance + s.saturation;
                    float* out = output.data() + i * 4;
                    // Spreads the channels around their luminance by the weight, where 0 would
                    // give grey, then clamps before multiplying by alpha so that the premultiplied
                    // colour cannot exceed it.
                    for (size_t c = 0; c < 3; ++c) out[c] = std::clamp((rgb[c] - l) * weight + l, 0.f, 1.f) * a;
                    out[3] = a;
                }
            });
            return {};
        });
}

}  // namespace orvane
