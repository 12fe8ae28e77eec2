/*
 * Finds the largest or smallest value in a window around each pixel, with one set of code for both
 * directions chosen by a MinMax argument. The running row filter costs the same for a wide window
 * as for a narrow one. Square windows run it over rows, transpose, run it again and transpose
 * back; round windows run it once per kernel row at that row's half-width, then let partly covered
 * pixels pull the result. Rows write disjoint slices of their output, and working buffers are kept
 * per thread, so rows of a plane can be handled in any order.
 */
#include "pixels/neighbourhood/min_max_filters.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/parallel.h"
#include "pixels/neighbourhood/channel_planes.h"

namespace orvane {

namespace {

// max or min of (a, b), ignoring a NaN operand.
inline float combine(MinMax op, float a, float b) {
    // With both operands NaN the result is NaN, since a is handed back untested; on a tie a is
    // kept.
    if (b != b) return a;
    if (a != a) return b;
    return op == MinMax::Maximum ? (b > a ? b : a) : (b < a ? b : a);
}

// The infinity that loses to every number, so padding filled with it clips the window at the row's
// ends.
inline float identity_of(MinMax op) {
    return op == MinMax::Maximum ? -std::numeric_limits<float>::infinity()
                                 : std::numeric_limits<float>::infinity();
}

void filter_rows_of_plane(std::span<const float> src, std::span<float> dst, int32_t width, int32_t height,
                          int32_t r, MinMax op) {
    stoppable_for_index(size_t(height), [&](size_t y) {
        min_max_filter_rows(src.data() + y * size_t(width), size_t(width), r, op, dst.data() + y * size_t(width));
    });
}

}  // namespace

void min_max_filter_rows(const float* row, size_t n, int32_t h, MinMax op, float* out) {
    if (n == 0) return;
    h = std::max(h, 0);
    const size_t hh = size_t(h), w = 2 * hh + 1, padded = n + 2 * hh;
    const float id = identity_of(op);
    // Block prefix (g) and suffix (s) runs over blocks of w: any window of w positions is
    // the suffix of one block joined with the prefix of the next.
    thread_local std::vector<float> g, s;
    // Traced for the maximum of 3 1 4 1 5 with h = 1: w = 3 and padded = 7. The prefix runs are −∞
    // 3 3 | 4 4 5 | −∞ and the suffix runs 3 3 1 | 5 5 5 | −∞. out[1] joins s[1] = 3 with g[3] = 4
    // and gives 4. The row is copied before out is written, so both may be the same memory.
    g.assign(padded, id);
    std::copy(row, row + n, g.begin() + ptrdiff_t(hh));
    s = g;
    for (size_t e = 1; e < padded; ++e)
        if (e % w != 0) g[e] = combine(op, g[e - 1], g[e]);
    // s[v − 1] takes nothing from s[v] when v starts a block, which keeps each suffix within its
    // own block. The index is unsigned, hence the stop at 1.
    for (size_t v = padded - 1; v >= 1; --v)
        if (v % w != 0) s[v - 1] = combine(op, s[v], s[v - 1]);
    for (size_t i = 0; i < n; ++i) out[i] = combine(op, s[i], g[i + 2 * hh]);
}

std::vector<float> min_max_filter_plane(std::span<const float> plane, int32_t width, int32_t height, int32_t r,
                                        MinMax op) {
    // Starting from a copy serves the early return, and leaves source values in rows a stopped
    // first pass never reached.
    std::vector<float> out(plane.begin(), plane.end());
    if (width <= 0 || height <= 0 || plane.size() < size_t(width) * size_t(height) || plane_is_constant(plane))
        return out;
    filter_rows_of_plane(plane, out, width, height, r, op);
    std::vector<float> columns = transpose_plane(out, width, height);
    std::vector<float> filtered(columns.size(), 0.f);
    // Width and height swap here because each row of the transposed plane is a column of the
    // original.
    filter_rows_of_plane(columns, filtered, height, width, r, op);
    return transpose_plane(filtered, height, width);
}

RoundKernel round_kernel(int32_t r) {
    RoundKernel k;
    k.r = std::max(r, 1);
    const int32_t reach = k.r + 1;
    const float radius = float(k.r) + 0.5f;
    // 0.7071 is half a pixel's diagonal: a centre nearer than inner puts the whole pixel in the
    // disc, one beyond outer puts it all outside. Only the ring between needs sampling. For r = 1
    // just the centre is whole, so extents are −1 −1 0 −1 −1, and its eight neighbours become
    // edges.
    const float outer = radius + 0.70710677f, inner = radius - 0.70710677f;
    const float radius_sq = radius * radius;
    k.extents.assign(size_t(2 * reach + 1), -1);
    for (int32_t dy = -reach; dy <= reach; ++dy) {
        int32_t& extent = k.extents[size_t(dy + reach)];
        for (int32_t dx = -reach; dx <= reach; ++dx) {
            const float b = std::sqrt(float(dx * dx + dy * dy));
            if (b >= outer) continue;
            if (b <= inner) {
                extent = std::max(extent, dx);
                continue;
            }
            int32_t inside = 0;
            for (int32_t a = 0; a < 16; ++a) {
                const float sy = float(dy) - 0.5f + float(2 * a + 1) / 32.f;
                for (int32_t l = 0; l < 16; ++l) {
                    const float sx = float(dx) - 0.5f + float(2 * l + 1) / 32.f;
                    if (sx * sx + sy * sy <= radius_sq) ++inside;
                }
            }
            // Full counts join the row's extent and empty ones are dropped, which keeps stored
            // coverage strictly between 0 and 1.
            if (inside == 256)
                extent = std::max(extent, dx);
            else if (inside > 0)
                k.edges.push_back({dx, dy, float(inside) / 256.f});
        }
    }
    return k;
}

void round_min_max_row(std::span<const float> plane, int32_t width, int32_t height, const RoundKernel& kernel,
                       MinMax op, int32_t y, float* out) {
    const size_t w = size_t(width);
    const int32_t reach = kernel.r + 1;
    std::copy_n(plane.data() + size_t(y) * w, w, out);
    thread_local std::vector<float> scratch;
    scratch.resize(w);
    for (int32_t dy = -reach; dy <= reach; ++dy) {
        const int32_t extent = kernel.extents[size_t(dy + reach)];
        const int32_t sy = y + dy;
        // Skipping rows beyond the plane clips the window vertically; the row filter clips it
        // sideways.
        if (extent < 0 || sy < 0 || sy >= height) continue;
        min_max_filter_rows(plane.data() + size_t(sy) * w, w, extent, op, scratch.data());
        for (size_t x = 0; x < w; ++x) out[x] = combine(op, out[x], scratch[x]);
    }
    if (kernel.edges.empty()) return;
    // Partly covered pixels pull the value found so far only by their coverage.
    scratch.assign(out, out + w);
    for (int32_t x = 0; x < width; ++x) {
        // g stays fixed while v moves, so pulls don't build on each other. For a maximum with g =
        // 0.2, a pixel of 1.0 covered by a quarter offers 0.2 + 0.8 × 0.25 = 0.4.
        const float g = scratch[size_t(x)];
        float v = out[x];
        for (const RoundKernel::Edge& e : kernel.edges) {
            const int32_t sx = x + e.dx, sy = y + e.dy;
            if (sx < 0 || sx >= width || sy < 0 || sy >= height) continue;
            const float s = plane[size_t(sy) * w + size_t(sx)];
            v = combine(op, v, g + (s - g) * e.coverage);
        }
        out[x] = v;
    }
}

std::vector<float> round_min_max_planes(std::span<const float> premultiplied, int32_t width, int32_t height,
                                        int32_t r, MinMax op) {
    const RoundKernel kernel = round_kernel(r);
    ChannelPlanes planes = split_channel_planes(premultiplied, width, height);
    ChannelPlanes filtered;
    filtered.width = width;
    filtered.height = height;
    for (size_t c = 0; c < 4; ++c) {
        const std::vector<float>& src = planes.planes[c];
        // The copy is the final result for a constant plane, and what unreached rows keep after a
        // stop.
        filtered.planes[c] = src;
        if (plane_is_constant(src)) continue;
        float* dst = filtered.planes[c].data();
        stoppable_for_index(size_t(height), [&](size_t y) {
            round_min_max_row(src, width, height, kernel, op, int32_t(y), dst + y * size_t(width));
        });
    }
    return recombine_planes(filtered);
}

}  // namespace orvane
