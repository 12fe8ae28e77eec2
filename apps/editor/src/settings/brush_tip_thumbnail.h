#pragma once
// The picker's picture of a library brush: its tip sampled into n × n light pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane {

// n × n RGBA bytes, row by row: red, green and blue 235, alpha the mean of four samples
// of the tip per pixel; all zero when the library has no brush at `index`.
std::vector<uint8_t> render_tip_thumbnail_rgba(size_t index, uint32_t n);

}  // namespace orvane
