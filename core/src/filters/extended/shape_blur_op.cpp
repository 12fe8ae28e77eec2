/*
 * Averages the source pixels under a shape by turning an inside test into horizontal pixel runs.
 * The same test is sampled on a fine grid to find the shape's reach, then once per kernel cell to
 * build the runs. The runs and their cell total are finished before the parallel rows start and
 * are just read there, so the rows share no changing state.
 */
#include "filters/extended/shape_blur_op.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/parallel.h"
#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"

namespace orvane {

namespace {

// The largest max(|u|, |v|) of the shape's points on a grid of step 0.01 over ±1.5.
float shape_extent(uint32_t shape) {
    float extent = 0.f;
    for (int32_t i = -150; i <= 150; ++i)
        for (int32_t j = -150; j <= 150; ++j) {
            const float u = float(i) / 100.f, v = float(j) / 100.f;
            if (inside_blur_shape(shape, u, v)) extent = std::max(extent, std::max(std::fabs(u), std::fabs(v)));
        }
    // The floor keeps the scale above zero when no grid point falls inside the shape.
    return std::max(extent, 0.01f);
}

}  // namespace

bool inside_blur_shape(uint32_t shape, float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    switch (shape) {
        case 0: return r <= 1.f;
        case 1: return std::fabs(u) <= 0.8f && std::fabs(v) <= 0.8f;
        case 2: {
            // Five sectors of 72° around the centre. fmod keeps the sign of a negative angle,
            // hence the added 1. The limit falls from radius 1 at a sector's middle to 0.45 at its
            // edges: (0, 1) gives 2.5, fraction 0.5, limit 1.
            float f = std::fmod((std::atan2(v, u) + 1.5707964f) * 5.f / 6.2831855f, 1.f);
            if (f < 0.f) f += 1.f;
            f = 1.f - 2.f * std::fabs(f - 0.5f);
            return r <= f * f * 0.55f + 0.45f;
        }
        case 3: {
            // The heart curve has its y axis upwards, so v is negated before scaling and shifting.
            const float p = -1.2f * v + 0.25f, q = (1.2f * u) * (1.2f * u);
            const float t = p * p + q - 1.f;
            return t * t * t - q * p * p * p <= 0.f;
        }
        case 4: return r >= 0.7f && r <= 1.f;
        default: return std::fabs(u) + std::fabs(v) <= 1.f;
    }
}

std::vector<KernelRun> build_shape_kernel(uint32_t shape, float radius) {
    const float big_r = std::max(radius, 5.f);
    const float extent = shape_extent(shape);
    const int32_t n = round_to_i32(big_r);
    std::vector<KernelRun> runs;
    for (int64_t dy = -int64_t(n); dy <= n; ++dy) {
        // Scaling by the extent makes the shape reach the full radius whatever its own size. The
        // square's extent is 0.8, so at radius 5 the cell dx = 5 maps to 0.8, still inside, and
        // the kernel is 11 × 11 cells.
        const float v = float(dy) / big_r * extent;
        bool open = false;
        for (int64_t dx = -int64_t(n); dx <= n; ++dx) {
            const bool in = inside_blur_shape(shape, float(dx) / big_r * extent, v);
            // A gap closes the run and the next inside cell opens another. The ring at radius 5
            // has two runs in row 0, −5 … −4 and 4 … 5.
            if (in && !open) runs.push_back({int32_t(dy), int32_t(dx), int32_t(dx)});
            if (in) runs.back().last = int32_t(dx);
            open = in;
        }
    }
    if (runs.empty()) runs.push_back({0, 0, 0});
    return runs;
}

ApplyOpResult shape_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context) {
    const float radius = std::max(param_or(params, "radius", 5.f), 5.f);
    const uint32_t shape = truncated_count(param_or(params, "shape", 0.f));
    const std::vector<KernelRun> runs = build_shape_kernel(shape, radius);
    uint64_t cells = 0;
    for (const KernelRun& r : runs) cells += uint64_t(int64_t(r.last) - r.first + 1);
    // The runs end at the rounded radius, which is never more than its ceiling, so the margin
    // covers the whole kernel.
    const int32_t margin = to_i32(std::ceil(radius)) + 2;
    return run_padded_frame(tiles, selection, context, margin, 0,
                            [&](std::span<const float> input, std::span<float> output, const Rect& padded) -> Status {
                                const size_t stride = size_t(padded.width) * 4;
                                parallel_for_index(size_t(padded.height), [&](size_t y) {
                                    box_mean_from_integral(input, padded.width, padded.height, runs, cells,
                                                           int32_t(y), output.subspan(y * stride, stride));
                                });
                                return {};
                            });
}

}  // namespace orvane
