/*
 * Rasterises two sets of grout lines into a byte mask the size of the work rectangle and passes it
 * to mosaic_tile_relief. Each line is an evenly spaced position plus a wobble computed from hashed
 * node values, seeded by the line's index and direction. Mask coordinates start at the work
 * rectangle's corner, so the pattern moves with that rectangle.
 */
#include "gallery/texture/mosaic_tiles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/parallel.h"
#include "gallery/gallery_hash.h"
#include "gallery/texture/tile_relief.h"

namespace orvane {
namespace {

// The low 16 bits become a value from -amplitude / 2 to amplitude / 2.
float node_value(uint32_t seed, int32_t k, float amplitude) {
    const uint32_t v = mix32(seed ^ (uint32_t(k) * 0x9E3779B1u));
    return (float(v & 0xFFFFu) / 65535.f - 0.5f) * amplitude;
}

int32_t saturating_i32(double v) {
    if (std::isnan(v)) return 0;
    return int32_t(std::clamp(v, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

}  // namespace

float grout_wobble(int32_t p, int32_t s, uint32_t seed, float amplitude) {
    const int32_t q = p / s;
    const float here = node_value(seed, q, amplitude), d = node_value(seed, q + 1, amplitude) - here;
    const float m = float(p % s) / float(s);
    // The line stays level near its nodes and shifts in the middle of the segment, at about one
    // pixel per pixel. With s = 20 and d = 4, lambda is 0 up to position 8, 0.5 at 10 and 1 from
    // 12 on.
    const float lambda = std::clamp((m - 0.5f) / (std::max(std::fabs(d), 1.f) / float(s)) + 0.5f, 0.f, 1.f);
    return std::round(lambda * d + here);
}

int32_t mosaic_tile_pitch(int32_t t, int32_t g) { return t + g + (t >= 50 ? 1 : 0); }

std::vector<uint8_t> mosaic_grout_mask(int32_t width, int32_t height, int32_t t, int32_t g) {
    std::vector<uint8_t> mask(size_t(width) * size_t(height), 0);
    // The drawing loops include both ends, so a line is n + 1 pixels thick: g = 6 gives n = 7 and
    // eight pixels.
    const int32_t n = g + (g + 2) / 8;
    const int32_t f = mosaic_tile_pitch(t, g);
    // The node spacing stays at 4 or more, since grout_wobble divides by it.
    const int32_t s = f >= 5 ? f : 4;
    const float amplitude = (float(t) * 0.016f + 2.2f) * 1.15f * 3.4641016f;
    const int32_t l = saturating_i32(std::round(-0.5 * n + (t < 50 ? 1.0 : -2.3)));
    // Every write sets a 1, so the order of the lines does not matter: the horizontal lines
    // run in bands of columns, the vertical ones in bands of rows, each band on the pool
    // writing only its own pixels.
    constexpr int32_t kBand = 64;
    stoppable_row_chunks(width, kBand, [&](int32_t x0, int32_t x1) {
        // One line before the edge and spare ones after it are drawn too, as their wobble or
        // thickness can reach into the mask; the bounds on y cut off the rest.
        for (int32_t i = -1; i <= height / f + 1; ++i) {
            const uint32_t seed = (uint32_t(i) * 0x85EBCA77u) ^ 0x9030156Eu;
            for (int32_t x = x0; x < x1; ++x) {
                const int64_t r = int64_t(l) + int64_t(i) * f + int64_t(grout_wobble(x, s, seed, amplitude));
                for (int64_t y = std::max<int64_t>(r, 0); y <= std::min<int64_t>(r + n, height - 1); ++y)
                    mask[size_t(y) * size_t(width) + size_t(x)] = 1;
            }
        }
    });
    stoppable_row_chunks(height, kBand, [&](int32_t y0, int32_t y1) {
        for (int32_t i = -1; i <= width / f + 1; ++i) {
            // The different constant gives the vertical line i another wobble than the horizontal
            // line i.
            const uint32_t seed = (uint32_t(i) * 0x85EBCA77u) ^ 0x52E2C3ABu;
            for (int32_t y = y0; y < y1; ++y) {
                const int64_t k = int64_t(l) + int64_t(i) * f + int64_t(grout_wobble(y, s, seed, amplitude));
                for (int64_t x = std::max<int64_t>(k, 0); x <= std::min<int64_t>(k + n, width - 1); ++x)
                    mask[size_t(y) * size_t(width) + size_t(x)] = 1;
            }
        }
    });
    return mask;
}

GalleryPixels apply_mosaic_tiles(const GalleryBuffer& buffer, const Rect& work, int32_t tile_size,
                                 int32_t grout, float lighten) {
    if (work.width <= 0 || work.height <= 0) return {buffer.pixels.begin(), buffer.pixels.end()};
    const std::vector<uint8_t> mask = mosaic_grout_mask(work.width, work.height, tile_size, grout);
    // A stop can leave the mask unfinished, so this is checked before the relief uses it.
    if (stop_raised()) return {};
    return mosaic_tile_relief(buffer, work, mask, false, 6.f, lighten);
}

}  // namespace orvane
