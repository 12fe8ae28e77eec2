#pragma once
// The 2 × 2 mean that makes each level of a mip chain from the one above it, shared by
// the window's chains made on the CPU and the windowless frame's texture store, so that
// both sample the same bytes.
#include <cstddef>
#include <cstdint>

namespace orvane::platform {

// Texels of one mip level held in memory: the part of the level from (x, y) on, rows
// `stride` texels apart, of a level `width` × `height` texels in all.
struct TexelWindow {
    const uint8_t* data;
    size_t stride;
    uint32_t x, y;
    uint32_t width, height;
};

// Writes the texels [x0, x1) × [y0, y1) of the level below `above` into `below` (its texel
// (below_x, below_y) first, rows `below_stride` texels apart): each the rounded mean of the
// 2 × 2 block above it, a side of 1 above taking its one row or column twice. `above` must
// hold every block read.
void halve_texels(const TexelWindow& above, uint8_t* below, size_t below_stride, uint32_t below_x, uint32_t below_y,
                  uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1);

// The same with both levels held whole: `above` is `w` × `h`, `below` `bw` wide.
void halve_texel_rect(const uint8_t* above, uint32_t w, uint32_t h, uint8_t* below, uint32_t bw, uint32_t x0,
                      uint32_t y0, uint32_t x1, uint32_t y1);

}  // namespace orvane::platform
