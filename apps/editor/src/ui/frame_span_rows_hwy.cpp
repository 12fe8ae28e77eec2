// The vector form of interpolate_span (frame_span_rows.h), compiled once per instruction
// set: each lane takes the per-centre operations in their order. Whole vectors are stored,
// the planes being padded past a run's end.
#undef HWY_TARGET_INCLUDE
// The include below opens this path again for each target, so it must name this very file and be
// set before foreach_target.h is read.
#define HWY_TARGET_INCLUDE "ui/frame_span_rows_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <algorithm>

#include "ui/frame_span_rows.h"

HWY_BEFORE_NAMESPACE();
namespace orvane::frame_raster {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

static_assert(HWY_MAX_BYTES / sizeof(double) <= kSpanPadding, "the planes' padding holds a vector");

// The last vector may spill past `count`: with 4 lanes and count 10, k runs 0, 4, 8 and the final
// store fills 8 to 11, so slots 10 and 11 must exist. Without `textured`, out.u and out.v are not
// touched.
void InterpolateSpan(const SpanTriangle& t, int64_t x0, size_t count, bool textured, const SpanPlanes& out) {
    const hn::ScalableTag<double> d;
    const size_t n = hn::Lanes(d);
    const auto one = hn::Set(d, 1.0);
    const auto area = hn::Set(d, t.area);
    // Mul and Sub stay separate steps, since a fused multiply-add rounds once instead of twice and
    // could change the last bits.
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

// The targets are floats but the mixing is in doubles: df has as many lanes as d, so lane i is the
// same pixel in both. For example, colour 1 at alpha 0.25 over 0.5 gives 0.25 + 0.375 = 0.625.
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

// Index i (whole numbers, |i| < 2^30) of a level's side `size` as the sampler wraps it:
// repeated (floor_mod, the quotient's rounding mended by one step either way) or clamped.
template <class D>
HWY_INLINE hn::Vec<D> wrapped(D d, hn::Vec<D> i, double size, bool repeat) {
    const auto zero = hn::Zero(d), side = hn::Set(d, size);
    if (!repeat) return hn::Min(hn::Max(i, zero), hn::Set(d, size - 1));
    // With side 8, i = -1 gives floor(-0.125) = -1 and so -1 + 8 = 7; i = 9 gives 1. A quotient
    // rounded up or down across a whole number would put r outside 0 … side - 1, which the two
    // selects undo.
    auto r = hn::Sub(i, hn::Mul(hn::Floor(hn::Div(i, side)), side));
    r = hn::IfThenElse(hn::Lt(r, zero), hn::Add(r, side), r);
    return hn::IfThenElse(hn::Ge(r, side), hn::Sub(r, side), r);
}

// Level t's sample at (u, v) into out[0 … 3], nearest or bilinear; lanes whose texel column
// or row is beyond ±2^30 (or not a number) leave `ok`, their indices made 0 so that every
// lane reads inside the level.
template <class D>
HWY_INLINE void level_sample(D d, const SpanTexels& t, bool nearest, bool repeat, hn::Vec<D> u, hn::Vec<D> v,
                             hn::Vec<D> (&out)[4], hn::Mask<D>& ok) {
    const hn::Rebind<int32_t, D> d32;
    const hn::Rebind<float, D> df;
    const auto one = hn::Set(d, 1.0), half = hn::Set(d, 0.5), limit = hn::Set(d, 1073741824.0);
    const double w = double(t.width), h = double(t.height);
    const auto width = hn::Set(d, w);
    const auto tu = hn::Mul(u, width), tv = hn::Mul(v, hn::Set(d, h));
    const auto* texels = reinterpret_cast<const int32_t*>(t.texels);
    const auto byte_mask = hn::Set(d32, 0xFF);
    // A white texel's colour bytes are 255, its alpha the low byte of the four read at it.
    const auto unit = [&](hn::Vec<decltype(d32)> p, int k) {
        // Byte k sits at bit 8k of the little-endian word. The shift is on signed integers and
        // drags the sign down, so the mask is needed even for k = 3: alpha 255 shifts to -1, then
        // masks to 255.
        const auto byte = t.white ? (k == 3 ? hn::And(p, byte_mask) : byte_mask) : hn::And(hn::ShiftRightSame(p, 8 * k), byte_mask);
        // Divided in float and only then widened, as unit_values does; a division in doubles would
        // give other bits.
        return hn::PromoteTo(d, hn::Div(hn::ConvertTo(df, byte), hn::Set(df, 255.f)));
    };
    // Levels under 2^29 texels keep the last byte offset, 4 × (2^29 - 1) = 2^31 - 4, within int32.
    // A white level's index is already a byte offset, and the four-byte read at its last texel
    // uses the three padding bytes.
    const auto gather = [&](hn::Vec<D> row, hn::Vec<D> column) {
        const auto index = hn::DemoteTo(d32, hn::Add(hn::Mul(row, width), column));
        return t.white ? hn::GatherOffset(d32, texels, index) : hn::GatherIndex(d32, texels, index);
    };
    if (nearest) {
        const auto fx = hn::Floor(tu), fy = hn::Floor(tv);
        // Comparisons with NaN are false, so NaN lanes drop out here too. `ok` is only narrowed,
        // so a lane rejected by one level stays rejected after the other.
        ok = hn::And(ok, hn::And(hn::Lt(hn::Abs(fx), limit), hn::Lt(hn::Abs(fy), limit)));
        const auto texel = gather(wrapped(d, hn::IfThenElseZero(ok, fy), h, repeat),
                                  wrapped(d, hn::IfThenElseZero(ok, fx), w, repeat));
        for (int k = 0; k < 4; ++k) out[k] = unit(texel, k);
        return;
    }
    // Texel i has its centre at i + 0.5: width 4 and u = 0.5 give tu = 2 and x = 1.5, hence
    // columns 1 and 2 at half weight each.
    const auto x = hn::Sub(tu, half), y = hn::Sub(tv, half);
    const auto fx0 = hn::Floor(x), fy0 = hn::Floor(y);
    const auto fx = hn::Sub(x, fx0), fy = hn::Sub(y, fy0);
    ok = hn::And(ok, hn::And(hn::Lt(hn::Abs(fx0), limit), hn::Lt(hn::Abs(fy0), limit)));
    const auto ix = hn::IfThenElseZero(ok, fx0), iy = hn::IfThenElseZero(ok, fy0);
    // Each neighbour is wrapped by itself: for ix = -1 and width 8, repeating pairs columns 7 and
    // 0, while clamping gives column 0 twice.
    const auto c0 = wrapped(d, ix, w, repeat), c1 = wrapped(d, hn::Add(ix, one), w, repeat);
    const auto r0 = wrapped(d, iy, h, repeat), r1 = wrapped(d, hn::Add(iy, one), h, repeat);
    const hn::Vec<decltype(d32)> texel[4] = {gather(r0, c0), gather(r0, c1), gather(r1, c0), gather(r1, c1)};
    const hn::Vec<D> weight[4] = {hn::Mul(hn::Sub(one, fx), hn::Sub(one, fy)), hn::Mul(fx, hn::Sub(one, fy)),
                                  hn::Mul(hn::Sub(one, fx), fy), hn::Mul(fx, fy)};
    for (int k = 0; k < 4; ++k) {
        auto sum = hn::Mul(unit(texel[0], k), weight[0]);
        for (size_t j = 1; j < 4; ++j) sum = hn::Add(sum, hn::Mul(unit(texel[j], k), weight[j]));
        out[k] = sum;
    }
}

// Needs planes that interpolate_span filled with `textured` set. The colours are multiplied in
// place, so a second call on the same planes would apply the texture twice.
bool SampleSpan(const SpanSampling& s, const SpanPlanes& planes, size_t count, uint8_t* left) {
    const hn::ScalableTag<double> d;
    const size_t n = hn::Lanes(d);
    const auto keep_a = hn::Set(d, 1 - s.blend), take_b = hn::Set(d, s.blend);
    bool any = false;
    std::fill(left, left + count, uint8_t(0));
    for (size_t k = 0; k < count; k += n) {
        const auto u = hn::LoadU(d, planes.u + k), v = hn::LoadU(d, planes.v + k);
        auto ok = hn::FirstN(d, n);
        hn::Vec<decltype(d)> sample[4];
        level_sample(d, s.a, s.nearest, s.repeat, u, v, sample, ok);
        if (s.blend != 0) {
            // Both levels narrow the same mask: a centre that fails in either is left whole to the
            // caller, not half mixed.
            hn::Vec<decltype(d)> other[4];
            level_sample(d, s.b, s.nearest, s.repeat, u, v, other, ok);
            for (size_t c = 0; c < 4; ++c) sample[c] = hn::Add(hn::Mul(sample[c], keep_a), hn::Mul(other[c], take_b));
        }
        for (size_t c = 0; c < 4; ++c) {
            const auto colour = hn::LoadU(d, planes.colour[c] + k);
            hn::StoreU(hn::IfThenElse(ok, hn::Mul(colour, sample[c]), colour), d, planes.colour[c] + k);
        }
        if (!hn::AllTrue(d, ok)) {
            HWY_ALIGN uint8_t lanes[HWY_MAX_BYTES / sizeof(double)];
            hn::StoreMaskBits(d, ok, lanes);
            // Lane i is bit i % 8 of byte i / 8. Padding lanes past `count` are passed over, so
            // that they neither write beyond `left` nor turn the result true.
            for (size_t i = 0; i < n && k + i < count; ++i)
                if (!((lanes[i / 8] >> (i % 8)) & 1)) {
                    left[k + i] = 1;
                    any = true;
                }
        }
    }
    return any;
}

int64_t SpanRowsTarget() { return HWY_TARGET; }

}  // namespace HWY_NAMESPACE
}  // namespace orvane::frame_raster
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane::frame_raster {

HWY_EXPORT(InterpolateSpan);
HWY_EXPORT(BlendSpan);
HWY_EXPORT(SampleSpan);
HWY_EXPORT(SpanRowsTarget);

void interpolate_span(const SpanTriangle& t, int64_t x0, size_t count, bool textured, const SpanPlanes& out) {
    HWY_DYNAMIC_DISPATCH(InterpolateSpan)(t, x0, count, textured, out);
}

void blend_span(const SpanPlanes& in, size_t count, const std::array<float*, 3>& rgb) {
    HWY_DYNAMIC_DISPATCH(BlendSpan)(in, count, rgb);
}

bool sample_span(const SpanSampling& s, const SpanPlanes& planes, size_t count, uint8_t* left) {
    return HWY_DYNAMIC_DISPATCH(SampleSpan)(s, planes, count, left);
}

int64_t span_rows_vector_target() { return HWY_DYNAMIC_DISPATCH(SpanRowsTarget)(); }
// A mask with one bit for each compiled target, whereas the function above gives the single bit of
// the one in use.
int64_t span_rows_compiled_targets() { return HWY_TARGETS; }

}  // namespace orvane::frame_raster
#endif
