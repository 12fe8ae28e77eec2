/*
 * Draws a brush tip as a small picture by supersampling: the colour is constant and the tip's
 * shape lives in the alpha channel alone.
 */
#include "settings/brush_tip_thumbnail.h"

#include <algorithm>
#include <cmath>

#include "layers/brush_library.h"

namespace orvane {

std::vector<uint8_t> render_tip_thumbnail_rgba(size_t index, uint32_t n) {
    std::vector<uint8_t> px(size_t(n) * n * 4, 0);
    const auto brush = brush_library_get(index);
    if (!brush || n == 0) return px;
    // Quarter offsets spread the samples evenly inside a pixel. With n = 2, the first pixel
    // samples at -0.375 and -0.125 on each axis.
    constexpr float kOffsets[2] = {0.25f, 0.75f};
    const float side = float(n);
    for (uint32_t j = 0; j < n; ++j)
        for (uint32_t i = 0; i < n; ++i) {
            float sum = 0.f;
            // Fixed order: the mean reads the same on every run.
            for (float b : kOffsets)
                for (float a : kOffsets)
                    sum += sample_brush_tip(*brush, (float(i) + a) / side - 0.5f, (float(j) + b) / side - 0.5f);
            // Samples adding up to 2 average 0.5, giving 127.5, which rounds to 128.
            const float alpha = std::round(sum / 4.f * 255.f);
            uint8_t* p = &px[(size_t(j) * n + i) * 4];
            p[0] = p[1] = p[2] = 235;
            p[3] = uint8_t(std::clamp(alpha, 0.f, 255.f));
        }
    return px;
}

}  // namespace orvane
