#include "gallery/gallery_buffer.h"

#include <algorithm>
#include <cstring>

#include "base/parallel.h"

namespace orvane {

GalleryPixels copy_gallery_pixels(const GalleryBuffer& buffer) {
    // Left unset here: each band's pages are first touched by the task that copies it.
    GalleryPixels out(buffer.pixels.size());
    const size_t row_floats = size_t(std::max(buffer.rect.width, 0)) * 4;
    const size_t rows = row_floats == 0 ? 0 : buffer.pixels.size() / row_floats;
    const float* src = buffer.pixels.data();
    float* dst = out.data();
    parallel_row_chunks(int32_t(rows), 64, [&](int32_t y0, int32_t y1) {
        std::memcpy(dst + size_t(y0) * row_floats, src + size_t(y0) * row_floats,
                    size_t(y1 - y0) * row_floats * sizeof(float));
    });
    // Floats past the last whole row (a buffer shorter than its rectangle says).
    const size_t tail = rows * row_floats;
    if (tail < out.size()) std::memcpy(dst + tail, src + tail, (out.size() - tail) * sizeof(float));
    return out;
}

}  // namespace orvane
