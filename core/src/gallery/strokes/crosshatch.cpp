// Crosshatch: every channel ranked below the middle along both diagonals, averaged over
// 2 × 2 and sharpened, `strength` times; the low rank draws dark hatching.
#include <array>

#include "base/parallel.h"
#include "gallery/diagonal_rank.h"
#include "gallery/gallery_channel_planes.h"
#include "gallery/strokes/stroke_filters.h"
#include "gallery/strokes/stroke_kernels.h"

namespace orvane {
namespace {

using Plane = std::vector<int32_t>;

// One pass over rows of a new plane; `value(x, y)` reads only finished planes. Under a
// raised stop flag rows may stay zero (the caller checks the flag).
template <typename F>
Plane plane_pass(int32_t w, int32_t h, F&& value) {
    Plane out(size_t(w) * size_t(h));
    stoppable_row_chunks(h, 4, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) out[size_t(y) * size_t(w) + size_t(x)] = value(x, y);
    });
    return out;
}

Plane hatch_once(const Plane& p, int32_t w, int32_t h, int32_t L, int32_t sharpness) {
    const int32_t before = L / 2, after = L - 1 - L / 2, rank = (L - 2) / 2;
    // The falling line from (x − before, y − before) and the rising one from
    // (x − before, y + after), each ranked below its middle.
    const Plane falling = diagonal_rank_plane(p, w, h, DiagonalBand{-before, -before, 1, L, 1, 0}, rank);
    const Plane rising = diagonal_rank_plane(p, w, h, DiagonalBand{-before, after, -1, L, 1, 0}, rank);
    const Plane d = plane_pass(w, h, [&](int32_t x, int32_t y) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        return (falling[i] + rising[i]) >> 1;
    });
    const Plane q = plane_pass(w, h, [&](int32_t x, int32_t y) {
        const std::span<const int32_t> s = d;
        return (clamped_at(s, w, h, x - 1, y - 1) + clamped_at(s, w, h, x, y - 1) + clamped_at(s, w, h, x - 1, y) +
                clamped_at(s, w, h, x, y)) >> 2;
    });
    return plane_pass(w, h, [&](int32_t x, int32_t y) {
        const std::span<const int32_t> s = q;
        const int32_t v = s[size_t(y) * size_t(w) + size_t(x)];
        const int32_t n = clamped_at(s, w, h, x - 1, y) + clamped_at(s, w, h, x + 1, y) + clamped_at(s, w, h, x, y - 1) +
                          clamped_at(s, w, h, x, y + 1);
        return std::clamp(v + (((4 * v - n) * sharpness) >> 1), 0, 255);
    });
}

}  // namespace

std::vector<float> apply_crosshatch(const GalleryBuffer& buffer, uint32_t length, int32_t sharpness,
                                    uint32_t strength) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    std::array<Plane, 3> planes = channel_planes_i32(buffer.pixels);
    for (Plane& p : planes)
        for (uint32_t pass = 0; pass < strength; ++pass) {
            p = hatch_once(p, w, h, int32_t(length), sharpness);
            if (stop_raised()) return {};
        }
    return write_straight_colours(buffer, [&](size_t i) { return Rgb8i{planes[0][i], planes[1][i], planes[2][i]}; });
}

}  // namespace orvane
