// chamfer_rows.h's kernel, compiled once per instruction set and chosen at run time: the
// cells of a row are independent here (they read only the rows before), so lanes run along
// the row, each taking the seven candidates in the plain loop's order.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "pixels/chamfer_rows_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <cstddef>

#include "pixels/chamfer_rows.h"

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// c takes v only where v is below it.
template <class V>
HWY_INLINE V relaxed(V c, V v) {
    return hn::IfThenElse(hn::Lt(v, c), v, c);
}

inline void relax_one(float& c, float v) {
    if (v < c) c = v;
}

void ChamferRelaxFromRows(float* HWY_RESTRICT row, const float* HWY_RESTRICT p1, const float* HWY_RESTRICT p2,
                          size_t x0, size_t x1, float edge, float diagonal, float knight) {
    const hn::ScalableTag<float> d;
    const size_t lanes = hn::Lanes(d);
    const auto e = hn::Set(d, edge), g = hn::Set(d, diagonal), k = hn::Set(d, knight);
    size_t x = x0;
    for (; x + lanes <= x1; x += lanes) {
        auto c = hn::LoadU(d, row + x);
        c = relaxed(c, hn::Add(hn::LoadU(d, p2 + x - 1), k));
        c = relaxed(c, hn::Add(hn::LoadU(d, p2 + x + 1), k));
        c = relaxed(c, hn::Add(hn::LoadU(d, p1 + x - 2), k));
        c = relaxed(c, hn::Add(hn::LoadU(d, p1 + x + 2), k));
        c = relaxed(c, hn::Add(hn::LoadU(d, p1 + x - 1), g));
        c = relaxed(c, hn::Add(hn::LoadU(d, p1 + x + 1), g));
        c = relaxed(c, hn::Add(hn::LoadU(d, p1 + x), e));
        hn::StoreU(c, d, row + x);
    }
    for (; x < x1; ++x) {
        float& c = row[x];
        relax_one(c, p2[x - 1] + knight);
        relax_one(c, p2[x + 1] + knight);
        relax_one(c, p1[x - 2] + knight);
        relax_one(c, p1[x + 2] + knight);
        relax_one(c, p1[x - 1] + diagonal);
        relax_one(c, p1[x + 1] + diagonal);
        relax_one(c, p1[x] + edge);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(ChamferRelaxFromRows);

void chamfer_relax_from_rows(float* row, const float* above, const float* two_above, size_t x0, size_t x1,
                             const ChamferSteps& steps) {
    HWY_DYNAMIC_DISPATCH(ChamferRelaxFromRows)(row, above, two_above, x0, x1, steps.edge, steps.diagonal, steps.knight);
}

}  // namespace orvane
#endif
