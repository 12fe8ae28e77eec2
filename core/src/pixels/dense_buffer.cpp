/*
 * Creates, clears, blends, rounds and tiles dense pixel rectangles, with the per-pixel loops split
 * over the pool. Work goes out either as fixed runs of pixel indices through for_buffer_pixels or
 * one row at a time, and no two tasks write the same pixel, so they need no locks.
 */
#include "pixels/dense_buffer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "pixels/blend/blend_rows.h"
#include "base/parallel.h"

namespace orvane {
namespace {

constexpr size_t kPixelsPerChunk = 16384;

}  // namespace

DenseBuffer uninitialised_buffer(const Rect& rect) {
    DenseBuffer buffer{rect, {}};
    if (!rect.empty()) buffer.pixels.resize(size_t(rect.width) * size_t(rect.height));
    return buffer;
}

void clear_buffer(DenseBuffer& buffer) {
    Rgba* pixels = buffer.pixels.data();
    const size_t count = buffer.pixels.size();
    if (count <= kPixelsPerChunk) {
        std::fill_n(pixels, count, Rgba{});
        return;
    }
    for_buffer_pixels(count, [&](size_t first, size_t last) { std::fill(pixels + first, pixels + last, Rgba{}); });
}

DenseBuffer zeroed_buffer(const Rect& rect) {
    DenseBuffer buffer = uninitialised_buffer(rect);
    clear_buffer(buffer);
    return buffer;
}

void for_buffer_pixels(size_t count, const std::function<void(size_t, size_t)>& f) {
    // Rounds up so that the remainder gets its own chunk: 40000 pixels make 3 chunks, the last
    // covering 32768 to 39999. A count of 0 makes none.
    const size_t chunks = (count + kPixelsPerChunk - 1) / kPixelsPerChunk;
    parallel_for_index(chunks, [&](size_t c) {
        const size_t first = c * kPixelsPerChunk;
        f(first, std::min(count, first + kPixelsPerChunk));
    });
}

void blend_buffer_onto(DenseBuffer& dst, const DenseBuffer& src, BlendMode mode, float factor) {
    const Rect& rect = dst.rect;
    if (rect.empty()) return;
    parallel_row_chunks(rect.height, 1, [&](int32_t y0, int32_t) {
        auto d = dst.row(y0);
        auto s = src.row(y0);
        // Dissolve also takes the index of the row's first pixel in the buffer, because each row
        // is a separate call that could not otherwise tell where it lies.
        if (mode == BlendMode::Dissolve)
            dissolve_rows(d, s, factor, size_t(y0) * size_t(rect.width));
        else
            blend_rows(d, s, mode, factor);
    });
}

void blend_buffer_masked(DenseBuffer& dst, const DenseBuffer& src, BlendMode mode, float factor) {
    if (dst.rect.empty()) return;
    parallel_row_chunks(dst.rect.height, 1, [&](int32_t y0, int32_t) {
        blend_rows_masked(dst.row(y0), src.row(y0), mode, factor);
    });
}

void round_buffer_to_8bit(DenseBuffer& buffer) {
    for_buffer_pixels(buffer.pixels.size(), [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            Rgba& p = buffer.pixels[i];
            // std::round takes halves away from zero: 0.5 becomes 127.5, then 128, and is stored
            // as 128/255, about 0.50196.
            p.r = std::round(p.r * 255.f) / 255.f;
            p.g = std::round(p.g * 255.f) / 255.f;
            p.b = std::round(p.b * 255.f) / 255.f;
            p.a = std::round(p.a * 255.f) / 255.f;
        }
    });
}

TileMap dense_buffer_to_tiles(const DenseBuffer& buffer) {
    const Rect& rect = buffer.rect;
    TileMap map;
    if (rect.empty()) return map;
    // Both tile bounds are inclusive, hence the last pixel rather than the edge: x = 200 with
    // width 100 ends at pixel 299, so tile columns 0 and 1 are visited.
    const int32_t tx0 = tile_of(rect.x), tx1 = tile_of(int32_t(rect.right() - 1));
    const int32_t ty0 = tile_of(rect.y), ty1 = tile_of(int32_t(rect.bottom() - 1));
    for (int32_t ty = ty0; ty <= ty1; ++ty) {
        for (int32_t tx = tx0; tx <= tx1; ++tx) {
            const Rect square{tx * kTileSize, ty * kTileSize, kTileSize, kTileSize};
            const Rect part = Rect::intersection(square, rect);
            if (part.empty()) continue;
            float* tile = map.tile_mut(tx, ty);
            for (int32_t y = part.y; y < part.bottom(); ++y) {
                const Rgba* src = buffer.pixels.data() + size_t(y - rect.y) * size_t(rect.width) + size_t(part.x - rect.x);
                float* dst = tile + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(part.x))) * 4;
                for (int32_t i = 0; i < part.width; ++i) {
                    dst[i * 4 + 0] = src[i].r;
                    dst[i * 4 + 1] = src[i].g;
                    dst[i * 4 + 2] = src[i].b;
                    dst[i * 4 + 3] = src[i].a;
                }
            }
        }
    }
    // tile_mut was called for every square the rectangle overlaps, also where the copied pixels
    // are all transparent, so pruning comes last, once the contents are known.
    map.prune_empty_tiles();
    return map;
}

}  // namespace orvane
