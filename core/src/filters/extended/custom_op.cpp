/*
 * Convolves straight colours with nine user weights and writes them back premultiplied with the
 * pixel's own alpha. custom_tiles reads the kernel once and runs it in a frame one pixel wider
 * than the content, so that edge pixels see real neighbours.
 */
#include "filters/extended/custom_op.h"

#include <algorithm>

#include "base/parallel.h"
#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"

namespace orvane {

CustomKernel custom_kernel_params(const ParamMap& params) {
    static constexpr const char* kKeys[9] = {"k00", "k01", "k02", "k10", "k11", "k12", "k20", "k21", "k22"};
    CustomKernel k;
    for (size_t i = 0; i < 9; ++i) k.weights[i] = param_or(params, kKeys[i], 0.f);
    // A scale below 1, zero included, becomes 1, so the division per pixel cannot be by zero.
    k.scale = std::max(param_or(params, "scale", 1.f), 1.f);
    k.offset = param_or(params, "offset", 0.f);
    return k;
}

// Input and output must be separate buffers: neighbours are read after earlier pixels have been
// written.
void apply_custom_kernel(std::span<const float> input, std::span<float> output, int32_t width, int32_t height,
                         const CustomKernel& kernel) {
    if (width <= 0 || height <= 0) return;
    const size_t w = size_t(width);
    const float offset = kernel.offset / 255.f;
    parallel_for_index(size_t(height), [&](size_t r) {
        for (size_t c = 0; c < w; ++c) {
            float sum[3] = {0.f, 0.f, 0.f};
            size_t tap = 0;
            for (int32_t i = -1; i <= 1; ++i) {
                const size_t ny = size_t(std::clamp<int64_t>(int64_t(r) + i, 0, height - 1));
                for (int32_t j = -1; j <= 1; ++j, ++tap) {
                    const size_t nx = size_t(std::clamp<int64_t>(int64_t(c) + j, 0, width - 1));
                    const float* n = input.data() + (ny * w + nx) * 4;
                    const float weight = kernel.weights[tap];
                    // Divides out the alpha first, so a faint neighbour counts with its full
                    // colour. A fully transparent one adds black, yet its weight still counts.
                    for (size_t ch = 0; ch < 3; ++ch) sum[ch] += weight * (n[3] > 0.f ? n[ch] / n[3] : 0.f);
                }
            }
            const float* self = input.data() + (r * w + c) * 4;
            float* out = output.data() + (r * w + c) * 4;
            const float a = self[3] > 0.f ? self[3] : 0.f;
            // Clamping before multiplying by alpha keeps each colour between 0 and alpha. A sum of
            // 0.6 with scale 2 and offset 51 gives 0.3 + 0.2 = 0.5, times alpha.
            for (size_t ch = 0; ch < 3; ++ch) out[ch] = std::clamp(sum[ch] / kernel.scale + offset, 0.f, 1.f) * a;
            out[3] = a;
        }
    });
}

ApplyOpResult custom_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context) {
    const CustomKernel kernel = custom_kernel_params(params);
    return run_padded_frame(tiles, selection, context, 1, 0,
                            [&](std::span<const float> input, std::span<float> output, const Rect& padded) -> Status {
                                apply_custom_kernel(input, output, padded.width, padded.height, kernel);
                                return {};
                            });
}

}  // namespace orvane
