/*
 * Reads and fills dense row-major RGBA float buffers. The bilinear read takes its four neighbours
 * through the clamped single-pixel read, so a neighbour past an edge repeats the edge pixel. The
 * edge fill and the transpose compare the buffer's length with its dimensions before touching it;
 * the two point reads rely on the caller for that.
 */
#include "pixels/blur/buffer_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/numeric.h"
#include "base/parallel.h"

namespace orvane {

void pad_buffer_edges_clamped(std::span<float> buffer, const Rect& buffer_rect, const Rect& valid) {
    if (buffer_rect.empty() || buffer.size() < size_t(buffer_rect.width) * size_t(buffer_rect.height) * 4) return;
    const int64_t b = std::max<int64_t>(valid.x, buffer_rect.x);
    // right() and bottom() are exclusive, so the −1 makes b … d and f … g inclusive ranges. A
    // buffer at x = 0 of width 10 with a valid part at x = 2 of width 5 gives b = 2, d = 6.
    const int64_t d = std::min(buffer_rect.right(), valid.right()) - 1;
    const int64_t f = std::max<int64_t>(valid.y, buffer_rect.y);
    const int64_t g = std::min(buffer_rect.bottom(), valid.bottom()) - 1;
    if (d < b || g < f) return;
    const size_t stride = size_t(buffer_rect.width) * 4;
    const auto at = [&](int64_t px, int64_t py) {
        return buffer.data() + size_t(py - buffer_rect.y) * stride + size_t(px - buffer_rect.x) * 4;
    };
    for (int64_t py = buffer_rect.y; py < buffer_rect.bottom(); ++py) {
        const int64_t sy = std::clamp(py, f, g);
        const bool outside_row = sy != py;
        for (int64_t px = buffer_rect.x; px < buffer_rect.right(); ++px) {
            // A row inside keeps its pixels b … d: go straight to the right margin.
            if (!outside_row && px == b) px = d + 1;
            // The jump past d can land on right() after the loop's own test has passed, so it is
            // tested again before anything is written.
            if (px >= buffer_rect.right()) break;
            // The source pixel is always inside the valid part, which is never written, so the
            // order of the copies does not matter. With b = 2 and d = 6, px = 0 copies from 2 and
            // px = 9 from 6.
            std::memcpy(at(px, py), at(std::clamp(px, b, d), sy), 4 * sizeof(float));
        }
    }
}

std::array<float, 4> buffer_pixel_at(std::span<const float> buffer, int32_t width, int32_t height, int32_t x,
                                     int32_t y) {
    const size_t cx = size_t(std::clamp(x, 0, std::max(width - 1, 0)));
    const size_t cy = size_t(std::clamp(y, 0, std::max(height - 1, 0)));
    const float* p = buffer.data() + (cy * size_t(width) + cx) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::array<float, 4> sample_bilinear_buffer(std::span<const float> buffer, int32_t width, int32_t height, float x,
                                            float y) {
    // The negated tests also turn NaN away before it reaches the conversion to an integer.
    if (!(x >= -0.5f) || !(y >= -0.5f) || x > float(width) - 0.5f || y > float(height) - 0.5f) return {};
    const float xs = x - 0.5f, ys = y - 0.5f;
    // Subtracting 0.5 puts pixel centres on whole numbers: x = 2.25 gives xs = 1.75, x0 = 1 and fx
    // = 0.75, so pixel 2 weighs three quarters.
    const int32_t x0 = to_i32(std::floor(xs)), y0 = to_i32(std::floor(ys));
    const float fx = xs - float(x0), fy = ys - float(y0);
    const auto p00 = buffer_pixel_at(buffer, width, height, x0, y0);
    const auto p10 = buffer_pixel_at(buffer, width, height, x0 + 1, y0);
    const auto p01 = buffer_pixel_at(buffer, width, height, x0, y0 + 1);
    const auto p11 = buffer_pixel_at(buffer, width, height, x0 + 1, y0 + 1);
    std::array<float, 4> out{};
    for (size_t c = 0; c < 4; ++c)
        out[c] = (1.f - fy) * ((1.f - fx) * p00[c] + fx * p10[c]) + fy * ((1.f - fx) * p01[c] + fx * p11[c]);
    return out;
}

std::vector<float> transpose_plane(std::span<const float> plane, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || plane.size() < size_t(width) * size_t(height)) return {};
    std::vector<float> out(size_t(width) * size_t(height));
    // Each task fills one output column of its own, so the tasks share no written memory.
    parallel_for_index(size_t(width), [&](size_t x) {
        float* column = out.data() + x * size_t(height);
        for (size_t y = 0; y < size_t(height); ++y) column[y] = plane[y * size_t(width) + x];
    });
    return out;
}

}  // namespace orvane
