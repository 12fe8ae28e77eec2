#pragma once
// Single-channel float planes over the effect renderer's working rectangle, and the
// operations effects are built from: shift, spread, blurs, smoothing, the Precise glow
// falloff and distance fields. Every operation returns a plane of its input's size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/parallel.h"
#include "base/recycled_memory.h"
#include "pixels/plane_arithmetic.h"

namespace orvane {

// Calls row(y) for every y in [0, height) on the pool, a few rows per task; each call
// must write only what belongs to its own row.
template <class F>
void for_each_plane_row(size_t height, F&& row) {
    const int32_t rows = int32_t(height < size_t(INT32_MAX) ? height : size_t(INT32_MAX));
    parallel_row_chunks(rows, 8, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) row(size_t(y));
    });
}

// Values row by row (row 0 first); values.size() == width × height. The storage is
// recycled: a render makes and drops planes of the same size many times over.
struct EffectPlane {
    std::vector<float, RecyclingAllocator<float>> values;
    size_t width = 0;
    size_t height = 0;

    float& at(size_t x, size_t y) { return values[y * width + x]; }
    float at(size_t x, size_t y) const { return values[y * width + x]; }
    friend bool operator==(const EffectPlane&, const EffectPlane&) = default;
};

// The distance a chamfer field holds where no seed reaches.
inline constexpr float kUnreachedDistance = kDistanceUnreached;

// A plane of width × height holding `value` everywhere.
EffectPlane filled_plane(size_t width, size_t height, float value);

// Shifted right by dx and down by dy; what comes in is 0.
EffectPlane offset_alpha_plane(const EffectPlane& plane, int32_t dx, int32_t dy);
// Spread outward by d pixels: full coverage up to distance d from the pixels ≥ 0.5,
// falling to 0 over the next pixel; never below the input.
EffectPlane grow_alpha_plane(const EffectPlane& plane, float d);
// Blurred: a three-tap Gaussian for sizes below 1, the tent of blur_alpha_plane_large
// from 1 up, a copy for sizes ≤ 0. Samples outside the plane count 0.
EffectPlane blur_alpha_plane(const EffectPlane& plane, float size);
// The separable tent filter of radius `size`; whole sizes from 9 up run as two moving
// box sums per direction.
EffectPlane blur_alpha_plane_large(const EffectPlane& plane, float size);
// With the flag, each pixel averaged with its right, lower and lower-right neighbours
// (weights 4/9, 2/9, 2/9, 1/9, edges repeating); without it the plane is handed back.
EffectPlane smooth_alpha_plane_2x2(EffectPlane plane, bool smooth);
// The Precise glow falloff: 0.5 inside the shape and up to spread × size outside, then
// falling linearly to 0 over (1 − spread) × size + 1 pixels.
EffectPlane precise_glow_plane(const EffectPlane& plane, float spread, float size);
// The 5 × 5 chamfer distance (1, √2, √5) from the seeds' values; cells no seed reaches
// keep kUnreachedDistance.
EffectPlane distance_transform_chamfer(size_t width, size_t height, EffectPlane seeds);
// Distance from an anti-aliased coverage: fully covered pixels about 0, edge pixels
// starting from their estimated sub-pixel distance. `full_left_out` counts pixels of
// coverage 1 that belong to the plane's ground but are not stored (they weigh in the edge
// estimate as if present).
EffectPlane coverage_distance_plane(const EffectPlane& plane, size_t full_left_out = 0);

}  // namespace orvane
