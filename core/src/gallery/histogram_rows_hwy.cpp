// The vector form of histogram_rows_kernel.h, compiled once per instruction set and chosen at
// run time: unsigned 16-bit lanes that wrap, as the scalar tail does.
#undef HWY_TARGET_INCLUDE
// Adds and subtracts rows of 16-bit counts in place. foreach_target includes the file named here
// again for each further target, so the path must match this file's own. The plain functions at
// the end pick the best build for the running processor.
#define HWY_TARGET_INCLUDE "gallery/histogram_rows_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

#include "gallery/histogram_rows_kernel.h"

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void AddCountsU16(uint16_t* acc, const uint16_t* plus, size_t count) {
    const hn::ScalableTag<uint16_t> d;
    const size_t lanes = hn::Lanes(d);
    size_t i = 0;
    // Whole vectors go first, with unaligned loads and stores, so the pointers need no special
    // alignment; the scalar loop takes the remainder.
    for (; i + lanes <= count; i += lanes)
        hn::StoreU(hn::Add(hn::LoadU(d, acc + i), hn::LoadU(d, plus + i)), d, acc + i);
    for (; i < count; ++i) acc[i] = uint16_t(acc[i] + plus[i]);
}

// Wrapping in between does no harm: 65535 + 3 wraps to 2, and taking 5 gives 65533, the exact
// result.
void AddAndTakeCountsU16(uint16_t* acc, const uint16_t* plus, const uint16_t* minus, size_t count) {
    const hn::ScalableTag<uint16_t> d;
    const size_t lanes = hn::Lanes(d);
    size_t i = 0;
    for (; i + lanes <= count; i += lanes)
        hn::StoreU(hn::Sub(hn::Add(hn::LoadU(d, acc + i), hn::LoadU(d, plus + i)), hn::LoadU(d, minus + i)), d,
                   acc + i);
    for (; i < count; ++i) acc[i] = uint16_t(acc[i] + plus[i] - minus[i]);
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(AddCountsU16);
HWY_EXPORT(AddAndTakeCountsU16);

void add_counts_u16_kernel(uint16_t* acc, const uint16_t* plus, size_t count) {
    HWY_DYNAMIC_DISPATCH(AddCountsU16)(acc, plus, count);
}

void add_and_take_counts_u16_kernel(uint16_t* acc, const uint16_t* plus, const uint16_t* minus, size_t count) {
    HWY_DYNAMIC_DISPATCH(AddAndTakeCountsU16)(acc, plus, minus, count);
}

// A bit mask of the targets built in, not the one chosen at run time.
int64_t histogram_rows_compiled_targets() { return HWY_TARGETS; }

}  // namespace orvane
#endif
