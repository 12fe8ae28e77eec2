/*
 * Window-based helpers for estimating colours beside a soft selection edge. A caller grows its
 * area of interest with grow_rect_within, reads it into a dense row-major buffer with
 * read_layer_pixels, and passes that buffer with seed flags of the same size to
 * average_seed_colors. The resulting averages, whose alpha is a weight and not an opacity, are
 * what alpha_from_edge_colors expects as its two estimates.
 */
#include "selection/edge_colors.h"

#include <algorithm>

#include "base/parallel.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/dense_buffer.h"
#include "pixels/tile_region_ops.h"

namespace orvane {

Rect grow_rect_within(const Rect& r, int64_t margin, const Rect& limit) {
    // A negative margin counts as 0, and the sums below run in 64 bits so that a huge margin
    // cannot wrap before the cut to `limit`.
    const int64_t m = std::clamp<int64_t>(margin, 0, INT32_MAX);
    const int64_t x0 = std::max<int64_t>(int64_t(r.x) - m, limit.x), y0 = std::max<int64_t>(int64_t(r.y) - m, limit.y);
    const int64_t x1 = std::min<int64_t>(r.right() + m, limit.right()), y1 = std::min<int64_t>(r.bottom() + m, limit.bottom());
    if (x1 <= x0 || y1 <= y0) return Rect{};
    return Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

Result<std::vector<Rgba>> read_layer_pixels(const TileMap& tiles, const Rect& r) {
    if (r.empty()) return std::vector<Rgba>{};
    if (!dense_buffer_floats(r, 4)) return CoreError::message("the area is too large to process");
    // The zero fill is what absent tiles leave behind, since their tasks return without writing.
    std::vector<Rgba> out(size_t(r.width) * size_t(r.height), Rgba{0.f, 0.f, 0.f, 0.f});
    const std::vector<TileCoord> coords = tile_coords_of_rect(r);
    parallel_for_index(coords.size(), [&](size_t i) {
        const float* t = tiles.tile(coords[i].tx, coords[i].ty);
        if (!t) return;
        const Rect o = tile_overlap(coords[i], r);
        for (int64_t y = o.y; y < o.bottom(); ++y) {
            // The source index counts floats, four per pixel in a full tile row; the target index
            // counts whole pixels in window rows. Tiles do not overlap, so the parallel tasks
            // write separate pixels.
            const float* src = t + (size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(o.x))) * 4;
            Rgba* dst = out.data() + size_t(y - r.y) * size_t(r.width) + size_t(int64_t(o.x) - r.x);
            for (int32_t k = 0; k < o.width; ++k)
                dst[k] = Rgba{src[4 * k], src[4 * k + 1], src[4 * k + 2], src[4 * k + 3]};
        }
    });
    return out;
}

std::vector<Rgba> average_seed_colors(std::span<const Rgba> pixels, std::span<const uint8_t> seeds, int32_t width,
                                      int32_t height, float radius) {
    const size_t n = size_t(width) * size_t(height);
    std::vector<float> buf(n * 4, 0.f);
    for_buffer_pixels(n, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i)
            if (seeds[i]) {
                // Non-seeds stay zero in all four channels, so they add neither colour nor weight
                // to the blur.
                buf[4 * i] = pixels[i].r, buf[4 * i + 1] = pixels[i].g, buf[4 * i + 2] = pixels[i].b;
                buf[4 * i + 3] = 1.f;
            }
    });
    box_blur_buffer(buf, width, height, radius, 1);
    std::vector<Rgba> out(n, Rgba{0.f, 0.f, 0.f, 0.f});
    for_buffer_pixels(n, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            // Dividing by the blurred weight undoes the dilution by non-seeds. For k = 12 the
            // window has 625 pixels: two seeds with red 1.0 and 0.5 give 0.0024 / 0.0032 = 0.75.
            // From k = 50 on, a lone seed (1 / 10201) falls under the threshold and is dropped.
            const float w = buf[4 * i + 3];
            if (w > 1e-4f) out[i] = Rgba{buf[4 * i] / w, buf[4 * i + 1] / w, buf[4 * i + 2] / w, w};
        }
    });
    return out;
}

std::optional<float> alpha_from_edge_colors(const Rgba& f, const Rgba& b, const Rgba& c) {
    if (!(f.a > 0.f) || !(b.a > 0.f)) return std::nullopt;
    const float dr = f.r - b.r, dg = f.g - b.g, db = f.b - b.b;
    const float n = dr * dr + dg * dg + db * db;
    if (n < 0.001f) return std::nullopt;
    // Projects c − b onto f − b. With black b, white f and a grey c of 0.25, that is 0.75 / 3 =
    // 0.25.
    const float v = ((c.r - b.r) * dr + (c.g - b.g) * dg + (c.b - b.b) * db) / n;
    return std::clamp(v, 0.f, 1.f);
}

void dilate_flags_square(std::vector<uint8_t>& flags, int32_t width, int32_t height, int32_t k) {
    // Running counts of set flags in the window, first along rows, then along columns.
    const size_t w = size_t(width);
    std::vector<uint8_t> rows(flags.size(), 0);
    parallel_for_index(size_t(height), [&](size_t y) {
        const uint8_t* in = flags.data() + y * w;
        uint8_t* out = rows.data() + y * w;
        int64_t count = 0;
        // Counts the first k columns only; the loop adds column x + k before writing x and drops x
        // − k afterwards, so the window is x − k … x + k. With k = 1, 0 0 1 0 0 becomes 0 1 1 1 0.
        for (int64_t x = 0; x < std::min<int64_t>(k, width); ++x) count += in[x];
        for (int64_t x = 0; x < width; ++x) {
            if (x + k < width) count += in[x + k];
            out[x] = count > 0;
            if (x - k >= 0) count -= in[x - k];
        }
    });
    // Reads the row pass's result and overwrites `flags`, which is no longer needed as input; set
    // flags come out as 1.
    parallel_for_index(w, [&](size_t x) {
        int64_t count = 0;
        for (int64_t y = 0; y < std::min<int64_t>(k, height); ++y) count += rows[size_t(y) * w + x];
        for (int64_t y = 0; y < height; ++y) {
            if (y + k < height) count += rows[size_t(y + k) * w + x];
            flags[size_t(y) * w + x] = count > 0;
            if (y - k >= 0) count -= rows[size_t(y - k) * w + x];
        }
    });
}

}  // namespace orvane
