/*
 * Moves pixels between interleaved premultiplied RGBA and four separate planes of straight values,
 * and exchanges the rows and columns of RGBA buffers. A caller splits, filters the planes and
 * recombines; the split divides colour by alpha and the recombination multiplies it back. Output
 * is sized and zeroed before the parallel loops start, and chunks write disjoint elements, so they
 * need no locking and a chunk that never ran leaves zeros.
 */
#include "pixels/neighbourhood/channel_planes.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"

namespace orvane {

namespace {

constexpr int32_t kTransposeBlock = 64;

// Calls f(first, end) over chunks of the pixel indices 0 … count − 1 on the pool.
template <class F>
void for_pixel_chunks(size_t count, F&& f) {
    // Chunks hold 16384 pixels: a count of 40000 gives three, the last covering 32768 to 39999. A
    // count of 0 gives none.
    constexpr size_t kChunk = 1 << 14;
    stoppable_for_index((count + kChunk - 1) / kChunk, [&](size_t c) {
        f(c * kChunk, std::min(count, (c + 1) * kChunk));
    });
}

template <size_t C>
std::vector<float> transpose_channels(std::span<const float> src, int32_t width, int32_t height) {
    std::vector<float> out(size_t(width) * size_t(height) * C, 0.f);
    // A source too short for the stated size yields the zeroed buffer instead of a read past its
    // end.
    if (src.size() < out.size()) return out;
    // Blocks of 64 × 64 keep both the rows read and the rows written in cache.
    const int32_t blocks_y = (height + kTransposeBlock - 1) / kTransposeBlock;
    stoppable_for_index(size_t(blocks_y), [&](size_t by) {
        const int32_t y0 = int32_t(by) * kTransposeBlock, y1 = std::min(height, y0 + kTransposeBlock);
        for (int32_t x0 = 0; x0 < width; x0 += kTransposeBlock) {
            const int32_t x1 = std::min(width, x0 + kTransposeBlock);
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x) {
                    // Pixel (x, y) moves to row x, column y of an output whose rows are `height`
                    // long. In a 3 × 2 image pixel (2, 0) goes from index 2 to index 4.
                    const float* s = src.data() + (size_t(y) * size_t(width) + size_t(x)) * C;
                    float* d = out.data() + (size_t(x) * size_t(height) + size_t(y)) * C;
                    for (size_t c = 0; c < C; ++c) d[c] = s[c];
                }
        }
    });
    return out;
}

}  // namespace

ChannelPlanes split_channel_planes(std::span<const float> premultiplied, int32_t width, int32_t height) {
    ChannelPlanes out;
    out.width = width;
    out.height = height;
    const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    for (auto& p : out.planes) p.assign(count, 0.f);
    if (premultiplied.size() < count * 4) return out;
    for_pixel_chunks(count, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            const float* p = premultiplied.data() + i * 4;
            const float a = p[3];
            // Skipping leaves the zeros from assign() in all four planes and avoids dividing by
            // zero; a NaN alpha is skipped too.
            if (!(a > 0.f)) continue;
            out.planes[0][i] = p[0] / a;
            out.planes[1][i] = p[1] / a;
            out.planes[2][i] = p[2] / a;
            out.planes[3][i] = a;
        }
    });
    return out;
}

// A NaN anywhere, even in the first place, makes the plane count as not constant.
bool plane_is_constant(std::span<const float> plane) {
    if (plane.empty()) return true;
    const float first = plane[0];
    for (const float v : plane)
        if (!(v == first)) return false;
    return true;
}

std::vector<float> recombine_rank_planes(const ChannelPlanes& filtered, float threshold,
                                         const ChannelPlanes& unfiltered) {
    // The size comes from the filtered red plane, so the other filtered planes must be as long,
    // and the unfiltered ones too when the threshold is above 0.
    const size_t count = filtered.planes[0].size();
    std::vector<float> out(count * 4, 0.f);
    const bool keep_close = threshold > 0.f;
    for_pixel_chunks(count, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            const ChannelPlanes* from = &filtered;
            if (keep_close) {
                float diff = 0.f;
                for (int c = 0; c < 3; ++c)
                    diff = std::max(diff, std::fabs(unfiltered.planes[c][i] - filtered.planes[c][i]));
                // The largest of the three colour differences decides. With threshold 2, a
                // difference of 2 levels keeps the unfiltered pixel and one of 3 does not; the
                // 0.001 absorbs float rounding at the limit.
                if (threshold + 0.001f >= 255.f * diff) from = &unfiltered;
            }
            const float a = from->planes[3][i];
            float* p = out.data() + i * 4;
            p[0] = from->planes[0][i] * a;
            p[1] = from->planes[1][i] * a;
            p[2] = from->planes[2][i] * a;
            p[3] = a;
        }
    });
    return out;
}

std::vector<float> recombine_planes(const ChannelPlanes& filtered) {
    // The second `filtered` only fills the parameter: at threshold 0 it is never read.
    return recombine_rank_planes(filtered, 0.f, filtered);
}

// Negative sizes become 0 here, before they are converted to size_t.
std::vector<float> transpose_buffer(std::span<const float> rgba, int32_t width, int32_t height) {
    return transpose_channels<4>(rgba, std::max(width, 0), std::max(height, 0));
}

}  // namespace orvane
