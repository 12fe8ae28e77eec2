/*
 * Sharpens motion blur along a straight line by repeated correction. Each of four passes smears
 * the current estimate along the assumed motion, compares the result with the observed pixels and
 * adds part of the difference back. A last sweep limits the colours to their alpha, mixes some of
 * the observed image back in and restores the observed alpha.
 */
#include "filters/extended/shake_reduction_op.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numeric.h"
#include "base/parallel.h"
#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"
#include "pixels/blur/buffer_sampling.h"

namespace orvane {

// Averages n evenly spaced samples on a segment centred on each pixel, both ends included. n must
// be at least 2, since n − 1 is a divisor, and out must not overlap buffer, because a pixel also
// reads its neighbours.
void smear_along_segment(std::span<const float> buffer, int32_t width, int32_t height, float dx, float dy, uint32_t n,
                         std::span<float> out) {
    stoppable_for_index(size_t(std::max(height, 0)), [&](size_t r) {
        for (int32_t c = 0; c < width; ++c) {
            float sum[4] = {0.f, 0.f, 0.f, 0.f};
            for (uint32_t k = 0; k < n; ++k) {
                // Held inside the buffer's outer pixel centres: the buffer's edge pixels
                // repeat beyond it, as the padded frame repeats the canvas's edge, so no
                // transparent border seeps into the four passes.
                const float t = float(k) / float(n - 1) - 0.5f;
                const float sx = std::clamp(float(c) + 0.5f + dx * t, 0.5f, float(width) - 0.5f);
                const float sy = std::clamp(float(r) + 0.5f + dy * t, 0.5f, float(height) - 0.5f);
                const std::array<float, 4> s = sample_bilinear_buffer(buffer, width, height, sx, sy);
                for (size_t ch = 0; ch < 4; ++ch) sum[ch] += s[ch];
            }
            float* o = out.data() + (r * size_t(width) + size_t(c)) * 4;
            for (size_t ch = 0; ch < 4; ++ch) o[ch] = sum[ch] / float(n);
        }
    });
}

ApplyOpResult shake_reduction_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                    const OpContext& context) {
    const float length = std::max(param_or(params, "length", 1.f), 1.f);
    const float angle = param_or(params, "angle", 0.f) * 0.017453292f;
    // Smoothing 0 … 100 lowers the correction step from 0.9 to 0.4; artifacts 0 … 100 raises the
    // observed share from 0 to 0.3.
    const float step = 0.9f - 0.5f * param_or(params, "smoothing", 0.f) / 100.f;
    const float keep = param_or(params, "artifacts", 0.f) / 100.f * 0.3f;
    uint32_t n = truncated_count(length);
    // At least two samples are needed to span the segment. The cap of 64 bounds the cost, so a
    // length of 300 is sampled about 4.8 pixels apart.
    if (n < 3) n = 2;
    n = std::min<uint32_t>(n, 64);
    const float dx = std::cos(angle) * length, dy = std::sin(angle) * length;
    // A NaN length passes through the std::max above, so it is caught here before the integer
    // conversion.
    const int32_t margin = std::isnan(length) ? 2 : to_i32(double(std::ceil(length)) + 2.0);
    // The estimate's snapshot and its smear.
    return run_padded_frame(
        tiles, selection, context, margin, 8,
        [&](std::span<const float> observed, std::span<float> estimate, const Rect& padded) -> Status {
            std::vector<float> smear(observed.size());
            std::vector<float> snapshot(observed.size());
            for (int pass = 0; pass < 4; ++pass) {
                std::copy(estimate.begin(), estimate.end(), snapshot.begin());
                smear_along_segment(snapshot, padded.width, padded.height, dx, dy, n, smear);
                // The smear reports no status, so a stop is checked here before a partly filled
                // buffer could correct the estimate.
                if (stop_raised()) return CoreError::stopped();
                if (!stoppable_for_index(size_t(padded.height), [&](size_t r) {
                        const size_t first = r * size_t(padded.width) * 4, end = first + size_t(padded.width) * 4;
                        // With a step of 0.9, an observed 0.5 against a smeared 0.4 raises the
                        // estimate by 0.09.
                        for (size_t i = first; i < end; ++i) estimate[i] += step * (observed[i] - smear[i]);
                    }))
                    return CoreError::stopped();
            }
            stoppable_for_index(size_t(padded.height), [&](size_t r) {
                for (size_t i = r * size_t(padded.width) * 4; i < (r + 1) * size_t(padded.width) * 4; i += 4) {
                    const float alpha = observed[i + 3];
                    for (size_t c = 0; c < 3; ++c) {
                        // The inner max keeps the upper bound from falling below 0, which
                        // std::clamp does not allow. With alpha 0.5 an estimate of 0.7 becomes
                        // 0.5; an observed 0.4 at keep 0.3 then gives 0.47.
                        const float v = std::clamp(estimate[i + c], 0.f, std::max(alpha, 0.f));
                        estimate[i + c] = v + (observed[i + c] - v) * keep;
                    }
                    // The passes change alpha as well; restoring it leaves the layer's
                    // transparency as observed.
                    estimate[i + 3] = alpha;
                }
            });
            return {};
        });
}

}  // namespace orvane
