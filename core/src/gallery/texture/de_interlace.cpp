/*
 * Rebuilds the rows of one parity from the input rows around them, in straight 0 to 255 values,
 * and multiplies the result by alpha again. apply_de_interlace picks the rows and supplies a
 * reader v, through which de_interlace_channel computes one value. Results go to a copy, so no
 * rebuilt row feeds another.
 */
#include "gallery/texture/de_interlace.h"

#include <algorithm>

#include "base/parallel.h"
#include "gallery/gallery_colour.h"

namespace orvane {
namespace {

bool is_kept(int32_t r, DeInterlaceFlags flags) { return flags.eliminate_even ? (r % 2 == 0) : (r % 2 == 1); }

// Plain division rounds toward zero; here -1 gives -1, as a floor should.
int32_t floor_div10(int32_t n) { return n >= 0 ? n / 10 : -((-n + 9) / 10); }

}  // namespace

template <class Read>
int32_t de_interlace_channel(int32_t r, int32_t rows, bool tail_row, DeInterlaceFlags flags, const Read& v) {
    const int32_t last = is_kept(rows - 1, flags) ? rows - 1 : rows - 2;
    // Extends the trend of the last two kept rows: 100 after 90 gives (1100 - 90 + 5) / 10,
    // floored to 101.
    if (tail_row) return std::clamp(floor_div10(11 * v(rows - 1) - v(rows - 3) + 5), 0, 255);
    if (!flags.interpolate) {
        if (flags.eliminate_even) return v(r - 1);
        return r + 1 < rows ? v(r + 1) : v(r);
    }
    if (r == 0) return v(1);
    // Row r - 3 would lie above the rectangle, so the two neighbours are averaged instead.
    if (r <= 2) return r + 1 < rows ? (v(r - 1) + v(r + 1) + 1) / 2 : v(r - 1);
    // The weights 6, 6, -1, -1 sum to 10 and can overshoot: inner rows of 250 with outer rows of 0
    // give 300, hence the clamp.
    const int32_t sum = 6 * (v(r - 1) + v(std::min(r + 1, last))) - v(r - 3) - v(std::min(r + 3, last));
    return std::clamp(floor_div10(sum + 5), 0, 255);
}

GalleryPixels apply_de_interlace(const GalleryBuffer& buffer, const Rect& work, DeInterlaceFlags flags) {
    GalleryPixels out = copy_gallery_pixels(buffer);
    const Rect& b = buffer.rect;
    const int32_t rows = work.height;
    if (rows <= 1) return out;
    const bool tail = flags.interpolate && rows > 3 && is_kept(rows - 1, flags);
    const int32_t x0 = std::max(work.x, b.x), x1 = std::min(work.x + work.width, b.x + b.width);
    const auto at = [&](int32_t r, int32_t x) {
        return buffer.pixels.data() + 4 * (size_t(work.y + r - b.y) * size_t(b.width) + size_t(x - b.x));
    };
    const auto inside = [&](int32_t r) { return work.y + r >= b.y && work.y + r < b.y + b.height; };
    // Each replaced row reads the input alone, so rows run on the pool and stop with a preview.
    stoppable_row_chunks(rows, 16, [&](int32_t r0, int32_t r1) {
        for (int32_t r = r0; r < r1; ++r) {
            const bool tail_row = tail && r == rows - 1;
            if ((is_kept(r, flags) && !tail_row) || !inside(r)) continue;
            for (int32_t x = x0; x < x1; ++x) {
                float* p = out.data() + (at(r, x) - buffer.pixels.data());
                const float a = std::max(p[3], 0.f);
                for (int c = 0; c < 3; ++c) {
                    const auto v = [&](int32_t row) {
                        // Rows of the work rectangle beyond the buffer read as 0.
                        if (!inside(row)) return 0;
                        const float* q = at(row, x);
                        return straight_byte(q[c], q[3]);
                    };
                    p[c] = a > 0.f ? float(de_interlace_channel(r, rows, tail_row, flags, v)) / 255.f * a : 0.f;
                }
                p[3] = a;
            }
        }
    });
    return out;
}

}  // namespace orvane
