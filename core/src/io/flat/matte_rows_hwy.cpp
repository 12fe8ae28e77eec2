// The vector form of matte_rows.h, compiled once per instruction set and chosen at run
// time: the same multiplications and additions in the same order as the per-sample form
// (never fused), the clamps as selections, so every target gives the same bytes. Run tails
// go through the per-sample form.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "io/flat/matte_rows_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

#include <algorithm>
#include <cmath>
#include <span>

#include "io/flat/matte_rows.h"
#include "io/flat/raster_export_flatten.h"
#include "pixels/blend/blend_rows.h"
#include "pixels/pixel.h"

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;

// With `kPlace`, each pixel is first placed onto clear as PlaceOntoClear places it (its
// colour cleared where its alpha, as a weight, does not draw), in registers.
template <bool kPlace>
void MatteRows(const float* rgba, size_t count, float matte, uint8_t* rgb) {
    const DF d;
    const hn::Rebind<int32_t, DF> di;
    const hn::Rebind<uint8_t, DF> d8;
    const size_t n = hn::Lanes(d);
    const auto zero = hn::Zero(d);
    const auto one = hn::Set(d, 1.f);
    const auto max8 = hn::Set(d, 255.f);
    const auto half = hn::Set(d, 0.5f);
    const auto matte_v = hn::Set(d, matte);
    // NaN to 0, else clamped to 0 … 1 (the selection keeps NaN out of Min and Max).
    auto unit = [&](hn::Vec<DF> v) { return hn::IfThenElseZero(hn::Eq(v, v), hn::Min(hn::Max(v, zero), one)); };
    auto sample = [&](hn::Vec<DF> v) {
        const auto s = hn::Add(hn::Mul(unit(v), max8), half);
        return hn::DemoteTo(d8, hn::ConvertTo(di, hn::Min(hn::Max(s, zero), max8)));
    };
    // Over a finite matte (whose product with zero is zero) an opaque pixel, placed or not,
    // shows its colour alone: a run of them skips the weighing.
    const bool finite_matte = std::isfinite(matte);
    size_t i = 0;
    for (; i + n <= count; i += n) {
        hn::Vec<DF> r, g, b, a;
        hn::LoadInterleaved4(d, rgba + 4 * i, r, g, b, a);
        if (finite_matte && hn::AllTrue(d, hn::Eq(a, one))) {
            hn::StoreInterleaved3(sample(r), sample(g), sample(b), d8, rgb + 3 * i);
            continue;
        }
        if constexpr (kPlace) {
            const auto w = hn::Mul(one, a);
            const auto clamped = hn::IfThenElse(hn::Lt(w, zero), zero, hn::IfThenElse(hn::Gt(w, one), one, w));
            const auto s = hn::IfThenElseZero(hn::Eq(w, w), clamped);
            const auto draws = hn::Gt(s, zero);
            r = hn::IfThenElseZero(draws, r), g = hn::IfThenElseZero(draws, g), b = hn::IfThenElseZero(draws, b);
            a = hn::IfThenElseZero(draws, s);
        }
        const auto ca = unit(a);
        const auto under = hn::Mul(matte_v, hn::Sub(one, ca));
        hn::StoreInterleaved3(sample(hn::Add(under, hn::Mul(r, ca))), sample(hn::Add(under, hn::Mul(g, ca))),
                              sample(hn::Add(under, hn::Mul(b, ca))), d8, rgb + 3 * i);
    }
    if constexpr (!kPlace) {
        if (i < count) matte_rgb8_pixels_scalar(rgba + 4 * i, count - i, matte, rgb + 3 * i);
        return;
    }
    // The tail placed through the row kernel itself, then matted per sample.
    constexpr size_t kTailPixels = 64;
    Rgba placed[kTailPixels];
    for (size_t part; i < count; i += part) {
        part = std::min(kTailPixels, count - i);
        place_rows_onto_clear(std::span<Rgba>(placed, part),
                              std::span<const Rgba>(reinterpret_cast<const Rgba*>(rgba + 4 * i), part));
        matte_rgb8_pixels_scalar(&placed[0].r, part, matte, rgb + 3 * i);
    }
}

void MatteRgb8(const float* rgba, size_t count, float matte, uint8_t* rgb) { MatteRows<false>(rgba, count, matte, rgb); }

void MattePlacedRgb8(const float* rgba, size_t count, float matte, uint8_t* rgb) {
    MatteRows<true>(rgba, count, matte, rgb);
}

int64_t MatteTarget() { return HWY_TARGET; }

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(MatteRgb8);
HWY_EXPORT(MattePlacedRgb8);
HWY_EXPORT(MatteTarget);

void matte_rgb8_pixels_scalar(const float* rgba, size_t count, float matte, uint8_t* rgb) {
    for (size_t i = 0; i < count; ++i) {
        const float* p = rgba + 4 * i;
        const float ca = export_unit(p[3]);
        for (int c = 0; c < 3; ++c) rgb[3 * i + size_t(c)] = export_sample8(matte * (1.f - ca) + p[c] * ca);
    }
}
void matte_rgb8_pixels(const float* rgba, size_t count, float matte, uint8_t* rgb) {
    HWY_DYNAMIC_DISPATCH(MatteRgb8)(rgba, count, matte, rgb);
}
void matte_placed_rgb8_pixels(const float* rgba, size_t count, float matte, uint8_t* rgb) {
    HWY_DYNAMIC_DISPATCH(MattePlacedRgb8)(rgba, count, matte, rgb);
}
int64_t matte_rows_vector_target() { return HWY_DYNAMIC_DISPATCH(MatteTarget)(); }
int64_t matte_rows_compiled_targets() { return HWY_TARGETS; }

}  // namespace orvane
#endif
