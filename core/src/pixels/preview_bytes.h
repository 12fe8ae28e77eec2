#pragma once
// Floats to preview bytes a row at a time (preview_byte of each: NaN as 0, clamped to
// 0 … 1, truncate(v × 255 + 0.5)), by a vector kernel compiled for several instruction sets
// and chosen at run time, with preview_byte's bytes on every one.
#include <cstddef>
#include <cstdint>

namespace orvane {

void preview_bytes(const float* values, size_t count, uint8_t* out);

}  // namespace orvane
