/*
 * Averages 2 × 2 blocks of four-byte texels, channel by channel. halve_texel_rect does the same
 * for whole levels by passing windows that start at (0, 0).
 */
#include "platform/mip_halving.h"

#include <algorithm>

namespace orvane::platform {

void halve_texels(const TexelWindow& above, uint8_t* below, size_t below_stride, uint32_t below_x, uint32_t below_y,
                  uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    const uint32_t w = above.width, h = above.height;
    // Clamps in level coordinates, then subtracts the window's origin. With h = 1, rows 0 and 1
    // both become row 0; with h = 5, rows 0 to 3 feed two rows below and row 4 goes unread.
    auto row_of = [&](uint32_t y) { return above.data + size_t(std::min(y, h - 1) - above.y) * above.stride * 4; };
    for (uint32_t j = y0; j < y1; ++j) {
        const uint8_t* row_a = row_of(2 * j);
        const uint8_t* row_b = row_of(2 * j + 1);
        uint8_t* out = below + size_t(j - below_y) * below_stride * 4;
        for (uint32_t i = x0; i < x1; ++i) {
            const size_t ca = size_t(std::min(2 * i, w - 1) - above.x) * 4;
            const size_t cb = size_t(std::min(2 * i + 1, w - 1) - above.x) * 4;
            uint8_t* o = out + size_t(i - below_x) * 4;
            for (size_t k = 0; k < 4; ++k) {
                const unsigned sum = unsigned(row_a[ca + k]) + row_a[cb + k] + row_b[ca + k] + row_b[cb + k];
                // Adding 2 rounds halves up: a sum of 6 (mean 1.5) gives 2, a sum of 5 gives 1.
                o[k] = uint8_t((sum + 2) / 4);
            }
        }
    }
}

void halve_texel_rect(const uint8_t* above, uint32_t w, uint32_t h, uint8_t* below, uint32_t bw, uint32_t x0,
                      uint32_t y0, uint32_t x1, uint32_t y1) {
    halve_texels({above, w, 0, 0, w, h}, below, bw, 0, 0, x0, y0, x1, y1);
}

}  // namespace orvane::platform
