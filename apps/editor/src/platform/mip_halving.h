#pragma once
// The 2 × 2 mean that makes each level of a mip chain from the one above it, shared by
// the window's chains made on the CPU and the windowless frame's texture store, so that
// both sample the same bytes.
#include <cstdint>

namespace orvane::platform {

// Writes the texels [x0, x1) × [y0, y1) of the level below `above` (RGBA bytes, `w` × `h`)
// into `below` (RGBA bytes, `bw` wide): each the rounded mean of the 2 × 2 block above it,
// a side of 1 above taking its one row or column twice.
void halve_texel_rect(const uint8_t* above, uint32_t w, uint32_t h, uint8_t* below, uint32_t bw, uint32_t x0,
                      uint32_t y0, uint32_t x1, uint32_t y1);

}  // namespace orvane::platform
