/*
 * Turns a plane of blend amounts into finished pixels, in parallel runs of rows, starting from a
 * copy of the buffer so that the alphas carry over.
 */
#include "gallery/sketch/sketch_mix.h"

#include "base/parallel.h"

namespace orvane {

GalleryPixels mix_two_colours(const GalleryBuffer& buffer, std::span<const float> amount, Rgb from, Rgb to) {
    GalleryPixels out = copy_gallery_pixels(buffer);
    const int32_t width = buffer.rect.width;
    stoppable_row_chunks(buffer.rect.height, 16, [&](int32_t y0, int32_t y1) {
        for (size_t i = size_t(y0) * size_t(width); i < size_t(y1) * size_t(width); ++i) {
            float* p = out.data() + 4 * i;
            // The index runs over the whole plane, so amount needs one value for each pixel of the
            // rect.
            const float t = amount[i], a = p[3];
            p[0] = (from.r + t * (to.r - from.r)) * a;
            p[1] = (from.g + t * (to.g - from.g)) * a;
            p[2] = (from.b + t * (to.b - from.b)) * a;
        }
    });
    return out;
}

}  // namespace orvane
