// The vector form of interpolate_span (frame_span_rows.h), compiled once per instruction
// set: each lane takes the per-centre operations in their order. Whole vectors are stored,
// the planes being padded past a run's end.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "ui/frame_span_rows_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "ui/frame_span_rows.h"

HWY_BEFORE_NAMESPACE();
namespace orvane::frame_raster {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

static_assert(HWY_MAX_BYTES / sizeof(double) <= kSpanPadding, "the planes' padding holds a vector");

void InterpolateSpan(const SpanTriangle& t, int64_t x0, size_t count, bool textured, const SpanPlanes& out) {
    const hn::ScalableTag<double> d;
    const size_t n = hn::Lanes(d);
    const auto one = hn::Set(d, 1.0);
    const auto area = hn::Set(d, t.area);
    auto edge = [&](const SpanEdge& e, hn::Vec<decltype(d)> cx) {
        const auto v = hn::Sub(hn::Set(d, e.row_part), hn::Mul(hn::Set(d, e.dy), hn::Sub(cx, hn::Set(d, e.origin_x))));
        return e.negate ? hn::Neg(v) : v;
    };
    auto mix = [&](auto w0, auto w1, auto w2, double a, double b, double c) {
        return hn::Add(hn::Add(hn::Mul(w0, hn::Set(d, a)), hn::Mul(w1, hn::Set(d, b))), hn::Mul(w2, hn::Set(d, c)));
    };
    const auto half = hn::Set(d, 0.5);
    for (size_t k = 0; k < count; k += n) {
        // Integers below 2^53 are exact in doubles, so the centres are those of the scalar walk.
        const auto cx = hn::Add(hn::Iota(d, double(x0 + int64_t(k))), half);
        const auto w0 = hn::Div(edge(t.edge0, cx), area);
        const auto w1 = hn::Div(edge(t.edge1, cx), area);
        const auto w2 = hn::Sub(hn::Sub(one, w0), w1);
        for (size_t c = 0; c < 4; ++c)
            hn::StoreU(mix(w0, w1, w2, t.colour[0][c], t.colour[1][c], t.colour[2][c]), d, out.colour[c] + k);
        if (textured) {
            hn::StoreU(mix(w0, w1, w2, t.u[0], t.u[1], t.u[2]), d, out.u + k);
            hn::StoreU(mix(w0, w1, w2, t.v[0], t.v[1], t.v[2]), d, out.v + k);
        }
    }
}

void BlendSpan(const SpanPlanes& in, size_t count, const std::array<float*, 3>& rgb) {
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype(d)> df;
    const size_t n = hn::Lanes(d);
    const auto one = hn::Set(d, 1.0);
    size_t k = 0;
    for (; k + n <= count; k += n) {
        const auto a = hn::LoadU(d, in.colour[3] + k);
        const auto keep = hn::Sub(one, a);
        for (size_t c = 0; c < 3; ++c) {
            const auto below = hn::PromoteTo(d, hn::LoadU(df, rgb[c] + k));
            const auto mixed = hn::Add(hn::Mul(hn::LoadU(d, in.colour[c] + k), a), hn::Mul(below, keep));
            hn::StoreU(hn::DemoteTo(df, mixed), df, rgb[c] + k);
        }
    }
    // The tail centre by centre: the planes below belong to other pixels past the run.
    for (; k < count; ++k) {
        const double a = in.colour[3][k];
        for (size_t c = 0; c < 3; ++c) rgb[c][k] = float(in.colour[c][k] * a + double(rgb[c][k]) * (1 - a));
    }
}

int64_t SpanRowsTarget() { return HWY_TARGET; }

}  // namespace HWY_NAMESPACE
}  // namespace orvane::frame_raster
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane::frame_raster {

HWY_EXPORT(InterpolateSpan);
HWY_EXPORT(BlendSpan);
HWY_EXPORT(SpanRowsTarget);

void interpolate_span(const SpanTriangle& t, int64_t x0, size_t count, bool textured, const SpanPlanes& out) {
    HWY_DYNAMIC_DISPATCH(InterpolateSpan)(t, x0, count, textured, out);
}

void blend_span(const SpanPlanes& in, size_t count, const std::array<float*, 3>& rgb) {
    HWY_DYNAMIC_DISPATCH(BlendSpan)(in, count, rgb);
}

int64_t span_rows_vector_target() { return HWY_DYNAMIC_DISPATCH(SpanRowsTarget)(); }
int64_t span_rows_compiled_targets() { return HWY_TARGETS; }

}  // namespace orvane::frame_raster
#endif
