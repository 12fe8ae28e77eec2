/*
 * Converts between a buffer's premultiplied float pixels and straight 8-bit colours, so a filter
 * can work on whole channel values and put alpha back at the end. Both directions go row chunk by
 * row chunk, and each pixel depends only on itself.
 */
#include "gallery/artistic/artistic_pixels.h"

#include "base/parallel.h"

namespace orvane {

GalleryPixels write_straight_colours(const GalleryBuffer& buffer, std::span<const Rgb8i> colours) {
    // The copy supplies the alpha that scales the colours below; colours needs one entry per
    // buffer pixel.
    GalleryPixels out = copy_gallery_pixels(buffer);
    const int32_t w = buffer.rect.width;
    stoppable_row_chunks(buffer.rect.height, 16, [&](int32_t y0, int32_t y1) {
        for (size_t i = size_t(y0) * size_t(w); i < size_t(y1) * size_t(w); ++i) {
            float* p = out.data() + 4 * i;
            for (size_t c = 0; c < 3; ++c) p[c] = float(colours[i][c]) / 255.f * p[3];
        }
    });
    return out;
}

std::vector<Rgb8i> straight_colours(const GalleryBuffer& buffer) {
    std::vector<Rgb8i> out(buffer.pixel_count());
    const int32_t w = buffer.rect.width;
    stoppable_row_chunks(buffer.rect.height, 16, [&](int32_t y0, int32_t y1) {
        for (size_t i = size_t(y0) * size_t(w); i < size_t(y1) * size_t(w); ++i) {
            const float* p = buffer.pixels.data() + 4 * i;
            out[i] = {straight_byte(p[0], p[3]), straight_byte(p[1], p[3]), straight_byte(p[2], p[3])};
        }
    });
    return out;
}

}  // namespace orvane
