/*
 * Weighs the foreground and background colours for each pixel from its slightly blurred grey plus
 * a texture relief value, then mixes them and multiplies by alpha. The grey plane is finished
 * before the rows start, since the blur needs neighbouring pixels.
 */
#include "gallery/sketch/conte_crayon.h"

#include <algorithm>
#include <vector>

#include "base/parallel.h"
#include "gallery/gallery_planes.h"
#include "gallery/gallery_texture.h"
#include "gallery/sketch/two_colour_mix.h"

namespace orvane {

std::vector<float> apply_conte_crayon(const GalleryBuffer& buffer, const GalleryTextureState& texture, float fg_level,
                                      float bg_level, const OpContext& context) {
    const Rect& r = buffer.rect;
    std::vector<float> grey(buffer.pixel_count());
    for (size_t i = 0; i < grey.size(); ++i) {
        const float* p = buffer.pixels.data() + 4 * i;
        grey[i] = p[3] > 0.f ? (p[0] / p[3] + p[1] / p[3] + p[2] / p[3]) * 255.f / 3.f : 0.f;
    }
    grey = box_mean_f32(grey, r.width, r.height, 2);
    // Level 1 gives a gain of 4.5 and level 15 a gain of 1; a lower gain lets its colour reach
    // further through the tones.
    const float kf = 4.75f - 0.25f * fg_level, kb = 4.75f - 0.25f * bg_level;

    std::vector<float> out(buffer.pixels.begin(), buffer.pixels.end());
    const TextureReliefPeriod period(texture);
    stoppable_for_index(size_t(r.height), [&](size_t row) {
        // Each row owns its relief buffer, so rows can run at the same time.
        std::vector<int32_t> reliefs(static_cast<size_t>(r.width));
        period.row(r.x, r.y + int32_t(row), r.width, reliefs.data());
        for (int32_t col = 0; col < r.width; ++col) {
            const size_t i = row * size_t(r.width) + size_t(col);
            float* p = out.data() + 4 * i;
            const float a = p[3];
            if (!(a > 0.f)) {
                std::fill(p, p + 4, 0.f);
                continue;
            }
            const float relief = float(reliefs[size_t(col)]);
            const float g = grey[i];
            // Full weight up to a product of 127, none from 255. With a gain of 2, relief + g =
            // 95.5 gives 191 and a weight of 0.5. The background weight does the same with the
            // grey inverted.
            const float wf = 1.f - std::clamp((relief + g) * kf - 127.f, 0.f, 128.f) / 128.f;
            const float wb = 1.f - std::clamp((relief - g + 255.f) * kb - 127.f, 0.f, 128.f) / 128.f;
            const std::array<float, 3> colour = two_colour_mix(context.background, context.foreground, wb, wf);
            for (int ch = 0; ch < 3; ++ch) p[ch] = colour[size_t(ch)] * a;
        }
    });
    return out;
}

}  // namespace orvane
