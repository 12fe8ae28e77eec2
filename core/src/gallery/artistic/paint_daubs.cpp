/*
 * Runs a rank filter over the three colour planes one at a time, then sharpens each filtered plane
 * into its own slot of a shared colour array, which is finally written back over the buffer's
 * pixels. Sharpening reads the filtered plane and writes elsewhere, so its row chunks can run in
 * parallel without seeing each other's results. A rectangle without area returns the input pixels.
 */
#include "gallery/artistic/paint_daubs.h"

#include <algorithm>
#include <array>

#include "base/parallel.h"
#include "gallery/artistic/artistic_pixels.h"
#include "gallery/gallery_channel_planes.h"
#include "gallery/gallery_rank.h"

namespace orvane {
namespace {

// B + ((4B − the four neighbours) × s + 1) >> 2 per pixel, clamped to a byte; neighbours
// beyond the plane are the pixel itself.
void sharpen_into(std::span<const uint8_t> q, int32_t w, int32_t h, int32_t s, std::vector<Rgb8i>& colours,
                  size_t channel) {
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const auto at = [&](int32_t xx, int32_t yy) {
                    return int32_t(q[size_t(std::clamp(yy, 0, h - 1)) * size_t(w) + size_t(std::clamp(xx, 0, w - 1))]);
                };
                const int32_t b = at(x, y);
                const int32_t sum = at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1);
                // With b = 100, neighbours summing to 380 and s = 2 this is 100 + (41 >> 2) = 110.
                // On flat ground (0 + 1) >> 2 is 0, so the pixel stays as it is.
                const int32_t v = b + (((4 * b - sum) * s + 1) >> 2);
                colours[size_t(y) * size_t(w) + size_t(x)][channel] = std::clamp(v, 0, 255);
            }
    });
}

}  // namespace

int32_t paint_daubs_rank(uint32_t size) {
    // Size 5 gives 100 div 5 − 1 = 19. Size 1 would give −1 and is raised to 0.
    return std::max<int32_t>(int32_t((4 * int64_t(size) * int64_t(size)) / 5) - 1, 0);
}

GalleryPixels apply_paint_daubs(const GalleryBuffer& buffer, uint32_t size, int32_t sharpness) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    if (w <= 0 || h <= 0) return {buffer.pixels.begin(), buffer.pixels.end()};
    std::vector<Rgb8i> colours(buffer.pixel_count());
    for (int c = 0; c < 3; ++c) {
        const std::vector<uint8_t> ranked =
            rank_filter_u8(channel_plane_u8(buffer.pixels, c), w, h, int32_t(size), paint_daubs_rank(size));
        sharpen_into(ranked, w, h, sharpness, colours, size_t(c));
    }
    return write_straight_colours(buffer, colours);
}

}  // namespace orvane
