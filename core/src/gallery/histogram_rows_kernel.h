#pragma once
// The vector form of adding and taking away rows of 16-bit counters (histogram_rows_hwy.cpp),
// compiled for several instruction sets and chosen at run time. The counters wrap as
// unsigned 16-bit numbers on every target, so a count that ends in range is exact whatever
// the order of the steps.
#include <cstddef>
#include <cstdint>

namespace orvane {

// acc[i] += plus[i] for i < count.
void add_counts_u16_kernel(uint16_t* acc, const uint16_t* plus, size_t count);

// acc[i] += plus[i] − minus[i] for i < count.
void add_and_take_counts_u16_kernel(uint16_t* acc, const uint16_t* plus, const uint16_t* minus, size_t count);

// The instruction sets this kernel was compiled for (Highway target bits).
int64_t histogram_rows_compiled_targets();

}  // namespace orvane
