// coverage_band_seed over a row, compiled once per instruction set and chosen at run time:
// each lane takes the same comparisons and least-of steps as the per-value form, so every
// target gives its bits.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "pixels/coverage_seeds_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <array>
#include <cmath>
#include <cstddef>

#include "pixels/plane_arithmetic.h"

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void CoverageBandSeedRow(const float* HWY_RESTRICT coverage, size_t count, const float* HWY_RESTRICT offsets,
                         float* HWY_RESTRICT out) {
    static constexpr float kLevels[5] = {0.0001f, 0.25f, 0.5f, 0.75f, 0.9999f};
    const hn::ScalableTag<float> d;
    const size_t lanes = hn::Lanes(d);
    // The first level's seed as the per-value form takes it; a NaN offset of a later level
    // is passed over there (fmin keeps the other value), so it is left out here.
    const auto unreached = hn::Set(d, kDistanceUnreached);
    const auto first = hn::Set(d, std::fmin(offsets[0], kDistanceUnreached));
    const auto seed = [&](hn::Vec<decltype(d)> v) {
        auto s = hn::IfThenElse(hn::Ge(v, hn::Set(d, kLevels[0])), first, unreached);
        for (size_t k = 1; k < 5; ++k) {
            if (std::isnan(offsets[k])) continue;
            const auto o = hn::Set(d, offsets[k]);
            // fmin(s, o) for numbers: o where it is below s, else s (of two zeros, s).
            s = hn::IfThenElse(hn::Ge(v, hn::Set(d, kLevels[k])), hn::IfThenElse(hn::Lt(o, s), o, s), s);
        }
        return s;
    };
    size_t i = 0;
    for (; i + lanes <= count; i += lanes) hn::StoreU(seed(hn::LoadU(d, coverage + i)), d, out + i);
    const std::array<float, 5> o{offsets[0], offsets[1], offsets[2], offsets[3], offsets[4]};
    for (; i < count; ++i) out[i] = coverage_band_seed(coverage[i], o);
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(CoverageBandSeedRow);

void coverage_band_seed_row(const float* coverage, size_t count, const std::array<float, 5>& offsets, float* out) {
    HWY_DYNAMIC_DISPATCH(CoverageBandSeedRow)(coverage, count, offsets.data(), out);
}

}  // namespace orvane
#endif
