/*
 * Builds the aperture as rows of fractional spans, then runs the padded frame through highlight
 * brightening, row prefix sums, the span blur and the grain. The inside test alone defines the
 * shape: the kernel builder probes it and finds the edges by bisection, so a change there moves
 * the spans, the margin and the area together. Margin, brightening strength and blur are derived
 * from the same spans. A small radius gives no spans; the frame is then copied instead of blurred,
 * while brightening and grain still apply.
 */
#include "filters/extended/lens_blur_op.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/numeric.h"
#include "base/parallel.h"
#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"
#include "pixels/small_kernels.h"

namespace orvane {

namespace {

constexpr float kTwoPi = 6.2831855f;

// One edge of a sub-row by bisection between an inside and an outside point.
float bisect_edge(const LensAperture& a, float inside, float outside, float y) {
    // Both points keep their roles through the loop, so it serves a left edge (outside < inside)
    // as well as a right one. Twenty halvings cut a gap of 11 pixels to about 0.00001.
    for (int i = 0; i < 20; ++i) {
        const float q = (inside + outside) * 0.5f;
        if (inside_lens_aperture(a, q, y))
            inside = q;
        else
            outside = q;
    }
    return (inside + outside) * 0.5f;
}

}  // namespace

bool inside_lens_aperture(const LensAperture& a, float x, float y) {
    const float u = x / a.rho, v = y / a.rho;
    const float r = std::sqrt(u * u + v * v);
    if (r > 1.f) return false;
    const float alpha = kTwoPi / a.blades, h = 0.5f * alpha;
    // Folds the direction into a single blade's sector. fmod keeps the sign of its first argument,
    // so a negative remainder is moved up by one sector.
    float angle = std::fmod(std::atan2(v, u) + a.rotation, alpha);
    if (angle < 0.f) angle += std::fabs(alpha);
    // Distance of the polygon's side at this angle as a fraction of the radius: 1 at the corners,
    // cos(h) midway between them. With 4 blades the midway value is 0.707, and a curvature of 0.5
    // lifts the limit to 0.854.
    const float e = std::cos(h) / std::cos(angle - h);
    return r <= (1.f - e) * a.curvature + e;
}

std::vector<KernelSpan> build_aperture_kernel(const LensAperture& a) {
    std::vector<KernelSpan> spans;
    // Written as a negation so that a NaN radius also ends in an empty kernel.
    if (!(a.rho >= 0.75f)) return spans;
    const int32_t n = to_i32(std::ceil(0.5f + a.rho));
    for (int64_t r = -int64_t(n); r <= n; ++r) {
        float left_sum = 0.f, right_sum = 0.f;
        int32_t counted = 0;
        for (int32_t s = 0; s < 8; ++s) {
            // Eight sub-rows per pixel row, at offsets -0.4375 … 0.4375 from the row's centre.
            const float y = (float(s) + 0.5f) * 0.125f + float(r) - 0.5f;
            bool found = false;
            float p = 0.f;
            // Walks outward from x = 0 in steps of 1/8 pixel, right before left, because the
            // bisection needs a point inside to start from. A sub-row without one is left out of
            // the averages and lowers the row's weight.
            for (int32_t step = 0; float(step) * 0.125f <= a.rho; ++step) {
                const float x = float(step) * 0.125f;
                if (inside_lens_aperture(a, x, y)) {
                    p = x;
                    found = true;
                    break;
                }
                if (inside_lens_aperture(a, -x, y)) {
                    p = -x;
                    found = true;
                    break;
                }
            }
            if (!found) continue;
            // The far ends lie more than rho from the centre, so they are outside whatever the
            // blades and rotation.
            left_sum += bisect_edge(a, p, -1.f - a.rho, y);
            right_sum += bisect_edge(a, p, 1.f + a.rho, y);
            ++counted;
        }
        // The weight is the covered share of the row: 3 of 8 sub-rows hit gives 0.375.
        if (counted > 0)
            spans.push_back({int32_t(r), left_sum / float(counted), right_sum / float(counted), float(counted) * 0.125f});
    }
    return spans;
}

int32_t lens_blur_margin(const std::vector<KernelSpan>& spans) {
    int32_t rows = 0;
    std::vector<std::array<float, 4>> records;
    for (const KernelSpan& s : spans) {
        rows = std::max(rows, std::abs(s.dy));
        records.push_back({float(s.dy), s.left, s.right, s.weight});
    }
    return range_margin(records, rows) + 1;
}

LensAperture lens_aperture_params(const ParamMap& params) {
    LensAperture a;
    // A radius of 10 gives 5.1 pixels; below about 3.1 the result falls under 0.75 and no kernel
    // is built.
    a.rho = 0.63f * param_or(params, "radius", 0.f) - 1.2f;
    a.blades = param_or(params, "shape", 0.f) + 3.f;
    a.curvature = param_or(params, "curvature", 0.f) / 100.f;
    a.rotation = param_or(params, "rotation", 0.f) * 0.017453292f;
    return a;
}

ApplyOpResult lens_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                              const OpContext& context) {
    const float radius = param_or(params, "radius", 0.f);
    const std::vector<KernelSpan> spans = build_aperture_kernel(lens_aperture_params(params));
    float area1 = 0.f;
    double area2 = 0.0;
    for (const KernelSpan& s : spans) {
        area1 += (s.right - s.left) * s.weight;
        area2 += double(s.right - s.left) * double(s.weight);
    }
    // Keeps the brightening alive when there are no spans and the area is zero.
    area1 = std::max(area1, 1.f);
    // Zero up to a brightness of 1. Dividing by the squared radius offsets the kernel area
    // multiplied in later, so the strength depends little on the radius.
    const float boost = std::max(param_or(params, "brightness", 0.f) - 1.f, 0.f) * 20.f /
                        (std::max(radius, 1.f) * std::max(radius, 1.f));
    const float threshold = param_or(params, "threshold", 0.f) / 255.f;
    LensGrain grain;
    // A noise of 100 gives amount 252 and sigma 356. The 0.001 keeps a product just under a whole
    // number from losing a step to rounding error.
    grain.amount = to_i32(std::floor(param_or(params, "noise", 0.f) * 2.52f + 0.001f));
    grain.sigma = std::round(float(grain.amount) * 1.4142135f);
    grain.gaussian = flag_on(param_or(params, "distribution", 0.f));
    grain.mono = flag_on(param_or(params, "mono", 0.f));
    // The prefix sums' copy, their block bases and the 64-bit accumulators of a row.
    return run_padded_frame(
        tiles, selection, context, lens_blur_margin(spans), 8,
        [&](std::span<const float> input, std::span<float> output, const Rect& padded) -> Status {
            const int32_t w = padded.width, h = padded.height;
            const size_t stride = size_t(w) * 4;
            std::vector<float> boosted(input.begin(), input.end());
            const float k = area1 * boost / 255.f;
            if (k > 0.f) {
                stoppable_for_index(size_t(h), [&](size_t y) {
                    for (size_t i = y * stride; i < (y + 1) * stride; i += 4) {
                        float* p = boosted.data() + i;
                        const float a = p[3];
                        if (!(a > 0.f)) continue;
                        // The threshold is compared with straight luminance, so the premultiplied
                        // channels are divided by alpha; the added light is multiplied by alpha
                        // again and may exceed it.
                        const float l = 0.299f * p[0] / a + 0.587f * p[1] / a + 0.114f * p[2] / a;
                        if (l > threshold + 0.0001f)
                            for (size_t c = 0; c < 3; ++c) p[c] += a * k;
                    }
                });
                // A stopped loop may leave rows undone, so the result is dropped before the next
                // step reads it.
                if (stop_raised()) return CoreError::stopped();
            }
            if (!spans.empty() && w > 0 && h > 0) {
                // The copy is moved into the sums here; the other branch is the one place that
                // still reads it.
                const RowPrefixSums sums = build_row_prefix_sums(std::move(boosted), w, h);
                stoppable_for_index(size_t(h), [&](size_t y) {
                    fractional_box_blur_rows(sums, spans, area2, int32_t(y), output.subspan(y * stride, stride));
                });
                if (stop_raised()) return CoreError::stopped();
            } else {
                std::copy(boosted.begin(), boosted.end(), output.begin());
            }
            stoppable_for_index(size_t(h), [&](size_t y) {
                // The grain takes frame coordinates with the padded origin added, so a pixel's
                // position does not shift with the margin.
                for (int32_t x = 0; x < w; ++x)
                    lens_blur_grain_pass(output.data() + y * stride + size_t(x) * 4, padded.x + x,
                                         padded.y + int32_t(y), grain);
            });
            return {};
        });
}

}  // namespace orvane
