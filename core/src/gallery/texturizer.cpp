/*
 * Adds a texture's relief to the image row by row, working on straight colour and storing it
 * premultiplied again.
 */
#include "gallery/texturizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/parallel.h"
#include "gallery/gallery_texture.h"

namespace orvane {

std::vector<float> apply_texturizer(const GalleryBuffer& buffer, const GalleryTextureState& texture) {
    std::vector<float> out(buffer.pixels.begin(), buffer.pixels.end());
    const Rect& r = buffer.rect;
    const TextureReliefPeriod period(texture);
    stoppable_row_chunks(r.height, 16, [&](int32_t y0, int32_t y1) {
        // Each chunk owns its relief row, so chunks running in parallel do not overwrite one
        // another's.
        std::vector<int32_t> relief(static_cast<size_t>(r.width));
        for (int32_t y = y0; y < y1; ++y) {
            // The buffer's origin is added, so the pattern does not depend on where the buffer
            // starts.
            period.row(r.x, r.y + y, r.width, relief.data());
            for (int32_t x = 0; x < r.width; ++x) {
                float* p = out.data() + 4 * (size_t(y) * size_t(r.width) + size_t(x));
                const float a = p[3];
                if (!(a > 0.f)) {
                    std::fill(p, p + 4, 0.f);
                    continue;
                }
                const float offset = float(relief[size_t(x)]);
                for (int c = 0; c < 3; ++c) {
                    // Rounding comes before the offset: 0.5 becomes 128, and a relief of 10 gives
                    // 138.
                    const float level = std::clamp(std::round(255.f * (p[c] / a)) + offset, 0.f, 255.f);
                    p[c] = level / 255.f * a;
                }
            }
        }
    });
    return out;
}

}  // namespace orvane
