/*
 * Shades a masked tile pattern in two passes. The first builds an integer height map, one cell
 * larger than the work rectangle on each side, in which masked pixels are lowered; the second
 * turns height differences between rows into new HSV values. The second pass reads neighbouring
 * rows, so the first has to be complete before it starts.
 */
#include "gallery/texture/tile_relief.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_colour.h"
#include "gallery/gallery_planes.h"
#include "gallery/gallery_rank.h"

namespace orvane {

GalleryPixels mosaic_tile_relief(const GalleryBuffer& buffer, const Rect& work, std::span<const uint8_t> mask,
                                 bool median, float depth, float lighten) {
    const Rect& b = buffer.rect;
    const int32_t w = work.width, h = work.height;
    if (w <= 0 || h <= 0 || b.width <= 0 || b.height <= 0) return {buffer.pixels.begin(), buffer.pixels.end()};
    std::vector<uint8_t> values = value_plane_u8(buffer);
    // Rank 12, counted from 0, is the middle of the 25 values in a 5 × 5 window.
    if (median) values = rank_filter_u8(values, b.width, b.height, 5, 12);
    const int32_t ox = work.x - b.x, oy = work.y - b.y;
    // The extra cell on each side lets the second pass read all neighbours without bounds checks.
    const int32_t mw = w + 2, mh = h + 2;
    std::vector<int32_t> height(size_t(mw) * size_t(mh));
    stoppable_row_chunks(mh, 16, [&](int32_t j0, int32_t j1) {
        for (int32_t j = j0; j < j1; ++j)
            for (int32_t i = 0; i < mw; ++i) {
                const int32_t x = i - 1, y = j - 1;
                // Positions outside the buffer repeat its nearest edge pixel.
                const int32_t bx = std::clamp(x + ox, 0, b.width - 1), by = std::clamp(y + oy, 0, b.height - 1);
                const double v = values[size_t(by) * size_t(b.width) + size_t(bx)];
                const bool sunk = mask[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))] != 0;
                // With depth 5 and lighten 9, a value of 100 sinks by ceil(32.35) = 33 to 67, but
                // 200 by only ceil(29.41) = 30 to 170.
                const double sink = sunk ? std::ceil((1.0 - v * double(lighten) / 2550.0) * v * double(depth) / 10.0) : 0.0;
                height[size_t(j) * size_t(mw) + size_t(i)] = int32_t(v - sink);
            }
    });
    // A stopped pass leaves heights unfilled, so they must not be shaded.
    if (stop_raised()) return {};
    // The copy comes after the planes, so that a flag raised while they are made never waits for it.
    GalleryPixels out = copy_gallery_pixels(buffer);
    const auto m = [&](int32_t i, int32_t j) { return height[size_t(j) * size_t(mw) + size_t(i)]; };
    // Limits the loop to the part of the work rectangle inside the buffer; without overlap the row
    // count below becomes 0.
    const int32_t y_lo = std::max(0, -oy), y_hi = std::min(h, b.height - oy);
    const int32_t x_lo = std::max(0, -ox), x_hi = std::min(w, b.width - ox);
    stoppable_row_chunks(std::max(y_hi - y_lo, 0), 16, [&](int32_t r0, int32_t r1) {
        for (int32_t y = y_lo + r0; y < y_lo + r1; ++y)
            for (int32_t x = x_lo; x < x_hi; ++x) {
                const int32_t i = x + 1, j = y + 1;
                // On flat ground the two rows cancel and the centre height remains.
                const int32_t e = m(i, j) + m(i - 1, j + 1) + m(i, j + 1) + m(i + 1, j + 1) - m(i - 1, j - 1) -
                                  m(i, j - 1) - m(i + 1, j - 1);
                float* p = out.data() + 4 * (size_t(y + oy) * size_t(b.width) + size_t(x + ox));
                const float a = p[3];
                const Rgb8i colour = {straight_byte(p[0], a), straight_byte(p[1], a), straight_byte(p[2], a)};
                const Rgb8i shaded = replace_hsv_value(colour, uint32_t(std::clamp(e, 0, 255)));
                for (size_t c = 0; c < 3; ++c) p[c] = a > 0.f ? float(shaded[c]) / 255.f * a : 0.f;
                if (!(a > 0.f)) p[3] = 0.f;
            }
    });
    return out;
}

}  // namespace orvane
