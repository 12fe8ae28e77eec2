#include "platform/mip_halving.h"

#include <algorithm>
#include <cstddef>

namespace orvane::platform {

void halve_texel_rect(const uint8_t* above, uint32_t w, uint32_t h, uint8_t* below, uint32_t bw, uint32_t x0,
                      uint32_t y0, uint32_t x1, uint32_t y1) {
    for (uint32_t j = y0; j < y1; ++j) {
        const uint8_t* row_a = above + size_t(std::min(2 * j, h - 1)) * w * 4;
        const uint8_t* row_b = above + size_t(std::min(2 * j + 1, h - 1)) * w * 4;
        uint8_t* out = below + size_t(j) * bw * 4;
        for (uint32_t i = x0; i < x1; ++i) {
            const size_t ca = size_t(std::min(2 * i, w - 1)) * 4, cb = size_t(std::min(2 * i + 1, w - 1)) * 4;
            for (size_t k = 0; k < 4; ++k) {
                const unsigned sum = unsigned(row_a[ca + k]) + row_a[cb + k] + row_b[ca + k] + row_b[cb + k];
                out[size_t(i) * 4 + k] = uint8_t((sum + 2) / 4);
            }
        }
    }
}

}  // namespace orvane::platform
