// The row kernels' one dispatch: the mode picks its family (blend_row_families.h), whose
// kernels, compiled per instruction set in their own files, choose the target at run time.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again for each further instruction set, so the
// path must keep naming this very file.
#define HWY_TARGET_INCLUDE "pixels/blend/blend_rows_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

#include "pixels/blend/blend_row_families.h"
#include "pixels/blend/blend_rows_kernel.h"

// Code from here to HWY_AFTER_NAMESPACE is compiled with the current target's instructions
// enabled; HWY_NAMESPACE keeps the copies apart.
HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {

// HWY_TARGET differs in each compiled copy, so the value returned tells which copy the dispatch
// chose.
int64_t BlendRowsTarget() { return HWY_TARGET; }

namespace hn = hwy::HWY_NAMESPACE;

// blend_pixel_over at opacity 1 onto transparent pixels: the source where its alpha, as a
// weight (NaN as 0, clamped to 0 … 1), draws, with that weight as alpha; else transparent.
void PlaceOntoClear(float* HWY_RESTRICT dst, const float* HWY_RESTRICT src, size_t count) {
    const hn::ScalableTag<float> df;
    const size_t lanes = hn::Lanes(df);
    const auto zero = hn::Zero(df), one = hn::Set(df, 1.f);
    size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        hn::Vec<decltype(df)> r, g, b, a;
        hn::LoadInterleaved4(df, src + 4 * i, r, g, b, a);
        const auto w = hn::Mul(one, a);
        // Both comparisons are false for NaN, which therefore passes through the clamp; the
        // self-comparison on the next line turns it into 0.
        const auto clamped = hn::IfThenElse(hn::Lt(w, zero), zero, hn::IfThenElse(hn::Gt(w, one), one, w));
        const auto s = hn::IfThenElseZero(hn::Eq(w, w), clamped);
        // The colour is zeroed along with the alpha: alpha -0.5 gives four zeros, while alpha 1.7
        // keeps the colour with alpha 1.
        const auto draws = hn::Gt(s, zero);
        hn::StoreInterleaved4(hn::IfThenElseZero(draws, r), hn::IfThenElseZero(draws, g), hn::IfThenElseZero(draws, b),
                              hn::IfThenElseZero(draws, s), df, dst + 4 * i);
    }
    // With 8 lanes and 10 pixels the last 2 come here. The comparisons must stay those of the
    // vector loop, or a pixel's result would depend on its place in the row.
    for (; i < count; ++i) {
        const float* sp = src + 4 * i;
        float* dp = dst + 4 * i;
        const float w = 1.f * sp[3];
        const float s = w != w ? 0.f : (w < 0.f ? 0.f : (w > 1.f ? 1.f : w));
        const bool draws = s > 0.f;
        dp[0] = draws ? sp[0] : 0.f, dp[1] = draws ? sp[1] : 0.f, dp[2] = draws ? sp[2] : 0.f;
        dp[3] = draws ? s : 0.f;
    }
}

// Colours are weighted by alpha, so a transparent pixel adds none: w = 0.25, x opaque with red 1
// and p transparent give alpha 0.25 and red 0.25 / 0.25 = 1.
void mix_pixel_one(float* HWY_RESTRICT out, const float* p, const float* x, float w) {
    const float a = w * x[3] + (1.f - w) * p[3];
    // Written as a negation so that a NaN alpha also ends as a transparent pixel instead of
    // reaching the division.
    if (!(a > 0.f)) {
        out[0] = out[1] = out[2] = out[3] = 0.f;
        return;
    }
    for (size_t j = 0; j < 3; ++j) out[j] = (w * x[3] * x[j] + (1.f - w) * p[3] * p[j]) / a;
    out[3] = a;
}

// Each lane computes what mix_pixel_one does for its pixel: Mul, Add and Div in its order.
void MixPixelRow(float* out, const float* p, const float* x, const float* weights, float weight, size_t count) {
    const hn::ScalableTag<float> df;
    const size_t N = hn::Lanes(df);
    const auto one = hn::Set(df, 1.f), zero = hn::Zero(df);
    size_t i = 0;
    for (; i + N <= count; i += N) {
        hn::Vec<decltype(df)> pr, pg, pb, pa, xr, xg, xb, xa;
        hn::LoadInterleaved4(df, p + 4 * i, pr, pg, pb, pa);
        hn::LoadInterleaved4(df, x + 4 * i, xr, xg, xb, xa);
        const auto w = weights ? hn::LoadU(df, weights + i) : hn::Set(df, weight);
        // These products are shared by the alpha and the channels; the scalar w * x[3] * x[j] also
        // multiplies w by the alpha first, so the rounding agrees.
        const auto wx = hn::Mul(w, xa), wp = hn::Mul(hn::Sub(one, w), pa);
        const auto a = hn::Add(wx, wp);
        const auto made = hn::Gt(a, zero);
        // Lanes with no alpha divide as well, and the select then drops their quotient.
        auto channel = [&](auto xc, auto pc) { return hn::IfThenElseZero(made, hn::Div(hn::Add(hn::Mul(wx, xc), hn::Mul(wp, pc)), a)); };
        auto r = channel(xr, pr), g = channel(xg, pg), b = channel(xb, pb), al = hn::IfThenElseZero(made, a);
        // Mixing at weight 0 would still multiply and divide p's colour by its alpha, and would
        // blank the colour of a transparent p, so p is copied instead. The single weight has no
        // such exception.
        if (weights) {
            const auto kept = hn::Not(hn::Gt(w, zero));
            r = hn::IfThenElse(kept, pr, r);
            g = hn::IfThenElse(kept, pg, g);
            b = hn::IfThenElse(kept, pb, b);
            al = hn::IfThenElse(kept, pa, al);
        }
        // Both inputs are loaded before this store, which lets out be the same row as p.
        hn::StoreInterleaved4(r, g, b, al, df, out + 4 * i);
    }
    for (; i < count; ++i) {
        const float w = weights ? weights[i] : weight;
        if (weights && !(w > 0.f)) {
            for (size_t j = 0; j < 4; ++j) out[4 * i + j] = p[4 * i + j];
            continue;
        }
        // mix_pixel_one declares its output as not overlapping its inputs, so the result goes
        // through a local array in case out is p.
        float mixed[4];
        mix_pixel_one(mixed, p + 4 * i, x + 4 * i, w);
        for (size_t j = 0; j < 4; ++j) out[4 * i + j] = mixed[j];
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

namespace {

// Reached once per row call; the chosen record's functions then select the instruction set.
const BlendRowFamilyKernels& kernels_of(BlendMode mode) {
    switch (blend_row_family(mode)) {
        case BlendRowFamily::Plain: return kPlainBlendRows;
        case BlendRowFamily::Darken: return kDarkenBlendRows;
        case BlendRowFamily::Lighten: return kLightenBlendRows;
        case BlendRowFamily::Contrast: return kContrastBlendRows;
        case BlendRowFamily::Inversion: return kInversionBlendRows;
        case BlendRowFamily::Component: return kComponentBlendRows;
    }
    return kPlainBlendRows;
}

}  // namespace

// Each export builds the table of per-target copies that HWY_DYNAMIC_DISPATCH reads, so it stands
// in the part compiled once, after all targets.
HWY_EXPORT(BlendRowsTarget);
HWY_EXPORT(PlaceOntoClear);
HWY_EXPORT(MixPixelRow);

void mix_pixel_row_kernel(float* out, const float* p, const float* x, const float* weights, float weight,
                          size_t count) {
    HWY_DYNAMIC_DISPATCH(MixPixelRow)(out, p, x, weights, weight, count);
}

void blend_row_over_kernel(float* dst, const float* src, const float* coverage, size_t count, BlendMode mode,
                           float factor) {
    // Passing dst as its own backdrop with a null take row makes over_row blend in place, with
    // every pixel taken.
    kernels_of(mode).over(dst, dst, nullptr, src, coverage, count, mode, factor);
}

void blend_row_over_from_kernel(float* dst, const float* from, const int32_t* take, const float* src,
                                const float* coverage, size_t count, BlendMode mode, float factor) {
    kernels_of(mode).over(dst, from, take, src, coverage, count, mode, factor);
}

void blend_row_masked_kernel(float* dst, const float* src, size_t count, BlendMode mode, float factor) {
    kernels_of(mode).masked(dst, src, count, mode, factor);
}

void place_row_onto_clear_kernel(float* dst, const float* src, size_t count) {
    HWY_DYNAMIC_DISPATCH(PlaceOntoClear)(dst, src, count);
}

// The dispatch yields a function pointer, and the second parentheses call it; the result is a
// single target bit, whereas HWY_TARGETS below is a mask fixed at compile time.
int64_t blend_rows_vector_target() { return HWY_DYNAMIC_DISPATCH(BlendRowsTarget)(); }

int64_t blend_rows_compiled_targets() { return HWY_TARGETS; }

}  // namespace orvane
#endif
