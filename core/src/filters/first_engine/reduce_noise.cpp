/*
 * Splits pixels into lightness and two colour planes in Lab, filters them separately and rebuilds
 * RGB. Lightness is smoothed before it is sharpened, so that less noise is amplified; the colour
 * planes get a median. A step is skipped when its setting leaves it nothing to do. The passes
 * return no result, so the stop flag is read before their output is used further.
 */
#include "filters/first_engine/reduce_noise.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"
#include "pixels/colour_transfer.h"
#include "pixels/neighbourhood/median_filter.h"
#include "pixels/tone_lists.h"

namespace orvane {
namespace {

constexpr float kLightnessThreshold = 400.f / 17.f;
constexpr Matrix3 kXyzD50ToLinear{{{3.1338561f, -1.6168667f, -0.4906146f},
                                   {-0.9787684f, 1.9161415f, 0.0334540f},
                                   {0.0719453f, -0.2289914f, 1.4052427f}}};

// Undoes the Lab curve, a cube root for lighter values and a straight line near black. Lightness 0
// arrives as t = 16 / 116, whose cube would be 0.0026, while the line gives 0.
float lab_f_inverse(float t) {
    const float cube = t * t * t;
    return cube > 0.008856452f ? cube : (116.f * t - 16.f) / 903.2963f;
}

// A neighbour's weight falls linearly with its lightness difference and reaches 0 at about 23.5: a
// difference of 10 weighs 0.575 and one of 30 nothing, so strong edges survive. The pixel itself
// weighs 1, which keeps the divisor above zero. The window is cut off at the plane's border.
void threshold_weighted_window_mean(const std::vector<float>& in, std::vector<float>& out, int32_t w, int32_t h,
                                    int32_t radius, float gain) {
    stoppable_row_chunks(h, 8, [&](int32_t y0, int32_t y1) {
        for (int32_t j = y0; j < y1; ++j)
            for (int32_t i = 0; i < w; ++i) {
                const float m = in[size_t(j) * size_t(w) + size_t(i)];
                float sum = 0.f, weights = 0.f;
                for (int32_t y = std::max(0, j - radius); y <= std::min(h - 1, j + radius); ++y)
                    for (int32_t x = std::max(0, i - radius); x <= std::min(w - 1, i + radius); ++x) {
                        const float u = in[size_t(y) * size_t(w) + size_t(x)];
                        const float weight = std::max(0.f, 1.f - std::abs(u - m) / kLightnessThreshold);
                        sum += u * weight;
                        weights += weight;
                    }
                out[size_t(j) * size_t(w) + size_t(i)] = m + (sum / weights - m) * gain;
            }
    });
}

void laplacian_sharpen_pass(const std::vector<float>& in, std::vector<float>& out, int32_t w, int32_t h, float k) {
    stoppable_row_chunks(h, 8, [&](int32_t y0, int32_t y1) {
        for (int32_t j = y0; j < y1; ++j)
            for (int32_t i = 0; i < w; ++i) {
                const auto at = [&](int32_t x, int32_t y) {
                    return in[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))];
                };
                const float x = at(i, j);
                const float around = (at(i - 1, j) + at(i + 1, j) + at(i, j - 1) + at(i, j + 1)) / 4.f;
                out[size_t(j) * size_t(w) + size_t(i)] = std::clamp(x + (x - around) * k, 0.f, 100.f);
            }
    });
}

}  // namespace

// Strength 10 with preserve 0 gives 1, strength 5 with preserve 0.2 gives 0.6 · 0.725 = 0.435.
// From preserve 0.5 upwards the gain is 0 and the caller skips the smoothing.
float NoiseSettings::gain() const {
    if (!(strength > 0.f)) return 0.f;
    return std::max(0.f, 1.f - 2.f * preserve) * (0.055f * strength + 0.45f);
}

// A radius: 5 × 5 pixels from strength 8, 3 × 3 below.
int32_t NoiseSettings::window() const { return strength >= 8.f ? 2 : 1; }

// Rises steeply: 25 gives 0.14, 100 gives 32 · 0.14 = 4.48.
float NoiseSettings::sharpen_amount() const { return std::pow(sharpen / 25.f, 2.5f) * 0.14f; }

NoiseSettings noise_settings(const ParamMap& params) {
    // With 0 as the first argument std::max also returns 0 for NaN; swapped, NaN would pass.
    const auto at_least_zero = [&](const char* key) { return std::max(0.f, param_or_zero(params, key)); };
    NoiseSettings s;
    s.strength = std::min(at_least_zero("strength"), 10.f);
    s.preserve = std::min(at_least_zero("preserve"), 100.f) / 100.f;
    s.sharpen = std::min(at_least_zero("sharpen"), 100.f);
    s.color = std::min(at_least_zero("color"), 100.f);
    s.color_radius = int32_t(std::round(1.f + 0.12f * s.color));
    return s;
}

// The median works on encoded levels, and · 255 - 128 brings them back to chroma. The blend is
// complete from color 30 upwards; beyond that only the caller's radius grows. At color 15, a value
// of 20 with a median of 8 becomes 14.
void chroma_median_blend(std::vector<float>& plane, int32_t width, int32_t height, int32_t radius, float color) {
    const std::vector<float> levels = encode_signed_detail(plane);
    const std::vector<float> median = median_filter_buffer(levels, width, height, radius);
    // A stopped median may be incomplete, so the plane is left as it was.
    if (stop_raised()) return;
    const float share = std::min(color / 30.f, 1.f);
    for (size_t i = 0; i < plane.size(); ++i) plane[i] += (median[i] * 255.f - 128.f - plane[i]) * share;
}

ApplyOpResult reduce_noise_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                 const OpContext& context) {
    const NoiseSettings s = noise_settings(params);
    // Three planes, a copy and the median's levels beside the read and the output.
    Result<ContentRead> read = read_content_rect(tiles, context, s.margin());
    if (!read.ok()) return read.error();
    const Rect& p = read->padded;
    ORVANE_TRY(check_buffer_room(p, 9));
    Result<std::vector<float>> out = checked_zero_buffer(p, 4);
    if (!out.ok()) return out.error();
    const size_t n = size_t(p.width) * size_t(p.height);
    const std::vector<float>& in = read->pixels;
    std::vector<float> l(n), a(n), b(n);
    stoppable_row_chunks(p.height, 16, [&](int32_t y0, int32_t y1) {
        for (size_t i = size_t(y0) * size_t(p.width); i < size_t(y1) * size_t(p.width); ++i) {
            const float alpha = in[i * 4 + 3];
            // The Lab conversion takes straight colour; fully transparent pixels count as black,
            // which avoids dividing by 0.
            const auto straight = [&](size_t c) { return alpha > 0.f ? in[i * 4 + c] / alpha : 0.f; };
            const Rgb3 lab = srgb_to_lab(straight(0), straight(1), straight(2));
            l[i] = lab[0];
            a[i] = lab[1];
            b[i] = lab[2];
        }
    });
    if (stop_raised()) return CoreError::stopped();
    if (const float gain = s.gain(); gain > 0.f) {
        // The pass reads neighbours, so it needs the old values while l is overwritten.
        const std::vector<float> copy = l;
        threshold_weighted_window_mean(copy, l, p.width, p.height, s.window(), gain);
        if (stop_raised()) return CoreError::stopped();
    }
    if (s.sharpen > 0.f) {
        const std::vector<float> copy = l;
        laplacian_sharpen_pass(copy, l, p.width, p.height, s.sharpen_amount());
        if (stop_raised()) return CoreError::stopped();
    }
    if (s.color > 0.f) {
        chroma_median_blend(a, p.width, p.height, s.color_radius, s.color);
        chroma_median_blend(b, p.width, p.height, s.color_radius, s.color);
        if (stop_raised()) return CoreError::stopped();
    }
    stoppable_row_chunks(p.height, 16, [&](int32_t y0, int32_t y1) {
        for (size_t i = size_t(y0) * size_t(p.width); i < size_t(y1) * size_t(p.width); ++i) {
            // Inverse Lab: lightness 50 gives fy = 66 / 116 ≈ 0.569. The factors 0.9642 and 0.8249
            // are X and Z of the D50 white that the matrix expects.
            const float fy = (l[i] + 16.f) / 116.f, fx = fy + a[i] / 500.f, fz = fy - b[i] / 200.f;
            const Rgb3 xyz = {0.9642f * lab_f_inverse(fx), lab_f_inverse(fy), 0.8249f * lab_f_inverse(fz)};
            const Rgb3 rgb = apply_color_matrix_gamma(kXyzD50ToLinear, xyz);
            // Alpha comes unchanged from the input and makes the colour premultiplied again.
            const float alpha = in[i * 4 + 3];
            float* o = &(*out)[i * 4];
            o[0] = rgb[0] * alpha;
            o[1] = rgb[1] * alpha;
            o[2] = rgb[2] * alpha;
            o[3] = alpha;
        }
    });
    if (stop_raised()) return CoreError::stopped();
    return write_content_back(tiles, *read, *out, selection);
}

}  // namespace orvane
