#pragma once
// The vector row kernels behind blend_rows.h, on interleaved RGBA floats. Each gives exactly
// the bits of the per-pixel functions on every instruction set it is compiled for.
#include <cstddef>
#include <cstdint>

#include "pixels/blend/blend_mode.h"

namespace orvane {

// blend_pixel_over on `count` pixels with opacity coverage[i] · factor, or factor alone when
// coverage is null.
void blend_row_over_kernel(float* dst, const float* src, const float* coverage, size_t count, BlendMode mode,
                           float factor);

// The same with the backdrop read from `from` rather than dst: pixel i of dst becomes
// `from`'s pixel i blended so where take[i] is not 0 (every pixel when take is null) and keeps
// its value elsewhere. `from` may be dst itself, which blends in place.
void blend_row_over_from_kernel(float* dst, const float* from, const int32_t* take, const float* src,
                                const float* coverage, size_t count, BlendMode mode, float factor);

// blend_pixel_with_coverage on `count` pixels with weight = factor.
void blend_row_masked_kernel(float* dst, const float* src, size_t count, BlendMode mode, float factor);

// blend_rows at Normal and factor 1 onto `count` transparent pixels, without reading them:
// dst's pixel i is src's where it draws, else transparent (dst and src do not overlap).
void place_row_onto_clear_kernel(float* dst, const float* src, size_t count);
// The weighted mix of two pixel rows by their alphas: out[i] = mix(p[i], x[i], w) with
// w = weights[i] (or `weight` when weights is null): alpha a = w·x.a + (1 − w)·p.a, each
// channel (w·x.a·x + (1 − w)·p.a·p) / a, a transparent pixel where a is not above 0. Where
// weights[i] is not above 0 (NaN included) out[i] is p[i] as it is. `out` may be p.
void mix_pixel_row_kernel(float* out, const float* p, const float* x, const float* weights, float weight,
                          size_t count);

// The instruction set the kernels dispatch to now (a Highway target bit); tests use it to
// check that forcing a target took effect.
int64_t blend_rows_vector_target();

// The instruction sets the kernels were compiled for (Highway target bits).
int64_t blend_rows_compiled_targets();

}  // namespace orvane
