/*
 * Does the per-pixel work the stroke filters have in common: it ranks samples along a diagonal and
 * turns a per-pixel callback into an output buffer, either of new colours or of copied pixels.
 * Both writers call the callback from chunks of rows that may run side by side, so a callback
 * should only read shared data. Rows skipped after a stop stay zero in the returned buffer.
 */
#include "gallery/strokes/stroke_kernels.h"

#include "base/parallel.h"
#include "gallery/gallery_hash.h"

namespace orvane {

int32_t stroke_lower_median(std::span<const int32_t> plane, int32_t width, int32_t height, int32_t x, int32_t y,
                            int32_t length, int32_t r0, int32_t step, std::vector<int32_t>& scratch) {
    scratch.resize(2 * size_t(length));
    const int32_t half = length / 2;
    for (int32_t j = 0; j < length; ++j) {
        const int64_t row = int64_t(y) + r0 + int64_t(j) * step, col = int64_t(x) - half + j;
        scratch[2 * size_t(j)] = clamped_at(plane, width, height, col, row);
        scratch[2 * size_t(j) + 1] = clamped_at(plane, width, height, col - 1, row);
    }
    // Zero-based rank length − 1 of 2 × length samples is the lower of the two middle ones: length
    // 5 gives ten samples and picks the fifth smallest. The length must be at least 1 for this
    // iterator to be valid.
    const auto rank = scratch.begin() + (length - 1);
    std::nth_element(scratch.begin(), rank, scratch.end());
    return *rank;
}

std::vector<float> write_straight_colours(const GalleryBuffer& buffer,
                                          const std::function<Rgb8i(size_t index)>& colour_at) {
    std::vector<float> out(buffer.pixels.size(), 0.f);
    const int32_t w = buffer.rect.width;
    stoppable_row_chunks(buffer.rect.height, 16, [&](int32_t y0, int32_t y1) {
        for (size_t i = size_t(y0) * size_t(w); i < size_t(y1) * size_t(w); ++i) {
            const float a = buffer.pixels[4 * i + 3];
            // Fully transparent pixels keep the zeros of the fresh buffer, and colour_at is not
            // called for them.
            if (!(a > 0.f)) continue;
            const Rgb8i c = colour_at(i);
            for (size_t k = 0; k < 3; ++k) out[4 * i + k] = float(c[k]) / 255.f * a;
            out[4 * i + 3] = a;
        }
    });
    return out;
}

double scatter_hash(int64_t x, int64_t y, uint32_t seed) { return double(coord_hash_unit(int32_t(x), int32_t(y), seed)); }

std::vector<float> copy_from_offsets(const GalleryBuffer& buffer, const Rect& target,
                                     const std::function<SourceOffset(int32_t x, int32_t y)>& offset) {
    const Rect& r = buffer.rect;
    std::vector<float> out(buffer.pixels.size(), 0.f);
    const int64_t x0 = std::max<int64_t>(int64_t(target.x) - r.x, 0), y0 = std::max<int64_t>(int64_t(target.y) - r.y, 0);
    // Bounds are inclusive and relative to the buffer: a buffer at x = 100 of width 64 with a
    // target at 110 of width 20 gives 10 … 29.
    const int64_t x1 = std::min<int64_t>(r.width, int64_t(target.x) - r.x + target.width) - 1;
    const int64_t y1 = std::min<int64_t>(r.height, int64_t(target.y) - r.y + target.height) - 1;
    // A target that misses the buffer leaves no source to clamp to, and std::clamp requires
    // ordered bounds, so the input is returned unchanged.
    if (x1 < x0 || y1 < y0) return std::vector<float>(buffer.pixels.begin(), buffer.pixels.end());
    stoppable_row_chunks(r.height, 16, [&](int32_t ya, int32_t yb) {
        for (int32_t y = ya; y < yb; ++y)
            for (int32_t x = 0; x < r.width; ++x) {
                const SourceOffset d = offset(x, y);
                // The clamp applies to every output pixel, so those outside the target also take
                // their source from inside it.
                const int64_t sx = std::clamp<int64_t>(x + d.dx, x0, x1), sy = std::clamp<int64_t>(y + d.dy, y0, y1);
                std::copy_n(buffer.pixels.data() + 4 * (size_t(sy) * size_t(r.width) + size_t(sx)), 4,
                            out.data() + 4 * (size_t(y) * size_t(r.width) + size_t(x)));
            }
    });
    return out;
}

}  // namespace orvane
