/*
 * Smooths the three colour channels one after another, alternating a pass along rows with one
 * along columns for the set number of iterations, and then draws edges if the mode asks for them.
 * Before each pass the plane is scanned for barriers, steps that neighbouring lines confirm, and
 * the weighted average of a pixel stops at them. A table interpolated by radius supplies the
 * kernel width, the iteration count and the two threshold factors. Passes return a plane even when
 * stopped, so the caller checks for a stop before using it further.
 */
#include "filters/first_engine/smart_blur.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"
#include "pixels/small_kernels.h"

namespace orvane {
namespace {

// One support point of the radius table; smoothing and edge are factors on the user's threshold.
struct RadiusRow {
    float radius, sigma, iterations, smoothing, edge;
};

// Radii must ascend, and the first and last rows must enclose the clamped range 0.1 … 100, because
// the lookup interpolates between a row and its successor.
constexpr RadiusRow kRadiusTable[] = {{0, 0.3f, 4, 1.6f, 1.3f},    {1, 0.68f, 4, 1.6f, 1.3f},  {3, 1.23f, 6, 1.6f, 0.82f},
                                      {6, 1.72f, 6, 1.5f, 0.82f},  {10, 2.05f, 6, 1.2f, 0.82f}, {20, 2.9f, 6, 1.2f, 0.82f},
                                      {100, 7.4f, 6, 1.2f, 0.82f}};

// One line direction of a plane: positions along it and lines across it.
struct Axis {
    size_t stride;        // between neighbours along the axis
    int32_t length;       // positions along it
    size_t line_stride;   // between neighbouring lines
    int32_t lines;
};

size_t index_of(const Axis& a, int32_t d, int32_t e) { return size_t(d) * a.stride + size_t(e) * a.line_stride; }

// Decides whether the step from d to d + 1 is an edge, by taking the smallest of the step itself
// and the strongest step found in each nearby line. A step of 0.3 whose neighbouring line shows at
// most 0.02 counts as 0.02, so isolated noise is no barrier.
bool edge_barrier_test(const std::vector<float>& v, const Axis& a, int32_t d, int32_t e, int32_t span, float threshold) {
    if (d + 1 >= a.length) return false;
    float g = std::abs(v[index_of(a, d + 1, e)] - v[index_of(a, d, e)]);
    for (int32_t i = -span; i <= span; ++i) {
        // Lines outside the plane have no say; counting them as 0 would remove all barriers along
        // the border.
        if (i == 0 || e + i < 0 || e + i >= a.lines) continue;
        float m = 0.f;
        // The search widens with the distance from the line, so a slanted edge is still found a
        // few positions further along.
        for (int32_t j = -std::abs(i); j <= std::abs(i); ++j) {
            if (d + j < 0 || d + j + 1 >= a.length) continue;
            m = std::max(m, std::abs(v[index_of(a, d + j + 1, e + i)] - v[index_of(a, d + j, e + i)]));
        }
        g = std::min(g, m);
    }
    return g > threshold;
}

float edge_aware_weighted_sample(const std::vector<float>& v, const std::vector<uint8_t>& barrier, const Axis& a,
                                 int32_t d, int32_t e, const SmartBlurSettings& s) {
    const float c = v[index_of(a, d, e)];
    // The centre enters with weight 1, which also keeps the divisor from reaching 0.
    float weights = 1.f, sum = c;
    const int32_t n = int32_t(s.weights.size());
    const auto add = [&](int32_t at) {
        const float u = v[index_of(a, at, e)];
        // Falls to 0 at the smoothing threshold: with a threshold of 0.04 a difference of 0.01
        // gives 0.75, squared 0.5625. The settings keep the threshold above 0, so the division is
        // defined.
        const float closeness = std::max(0.f, 1.f - std::abs(u - c) / s.smooth_threshold);
        const float w = s.weights[size_t(std::abs(at - d))] * (closeness * closeness);
        sum += u * w;
        weights += w;
    };
    for (int32_t i = 1; i < n && d - i >= 0; ++i) {
        // A barrier is stored at the lower of its two positions, so the walk to the left tests the
        // sample it is about to add, while the walk to the right tests the one before it.
        if (barrier[index_of(a, d - i, e)]) break;
        add(d - i);
    }
    for (int32_t i = 1; i < n && d + i < a.length; ++i) {
        if (barrier[index_of(a, d + i - 1, e)]) break;
        add(d + i);
    }
    return sum / weights;
}

// One smoothing step along an axis: barriers of the whole plane first, then every pixel
// into a new plane. Under a raised stop flag lines may stay zero (the caller checks it).
std::vector<float> smooth_along(const std::vector<float>& v, const Axis& a, const SmartBlurSettings& s) {
    std::vector<uint8_t> barrier(v.size());
    std::vector<float> out(v.size());
    // Barriers must be complete before any averaging, and both steps read the old plane, so the
    // chunks do not depend on one another.
    if (!stoppable_row_chunks(a.lines, 8, [&](int32_t e0, int32_t e1) {
            for (int32_t e = e0; e < e1; ++e)
                for (int32_t d = 0; d < a.length; ++d)
                    barrier[index_of(a, d, e)] = edge_barrier_test(v, a, d, e, s.span, s.edge_threshold) ? 1 : 0;
        }))
        return out;
    stoppable_row_chunks(a.lines, 8, [&](int32_t e0, int32_t e1) {
        for (int32_t e = e0; e < e1; ++e)
            for (int32_t d = 0; d < a.length; ++d) out[index_of(a, d, e)] = edge_aware_weighted_sample(v, barrier, a, d, e, s);
    });
    return out;
}

// True if any colour channel differs from one of the four direct neighbours by more than the
// threshold; neighbours outside the buffer are skipped.
bool edge_pixel_test(const std::vector<float>& buffer, int32_t w, int32_t h, int32_t x, int32_t y, float threshold) {
    const float* p = &buffer[(size_t(y) * size_t(w) + size_t(x)) * 4];
    const auto differs = [&](int32_t nx, int32_t ny) {
        const float* q = &buffer[(size_t(ny) * size_t(w) + size_t(nx)) * 4];
        return std::abs(q[0] - p[0]) > threshold || std::abs(q[1] - p[1]) > threshold || std::abs(q[2] - p[2]) > threshold;
    };
    return (x > 0 && differs(x - 1, y)) || (x + 1 < w && differs(x + 1, y)) || (y > 0 && differs(x, y - 1)) ||
           (y + 1 < h && differs(x, y + 1));
}

}  // namespace

SmartBlurSettings smart_blur_settings(float radius, float threshold, float quality, float mode) {
    // The self-comparison replaces NaN, which the clamp would let through.
    const float a = std::clamp(radius == radius ? radius : 0.1f, 0.1f, 100.f);
    // Finds the last row not above the radius, leaving out the final row so that a successor
    // exists. Radius 2 lies halfway between the rows 1 and 3: sigma 0.955, a reach of 3 samples
    // and 5 iterations. Radius 100 uses the row 20 with g = 1.
    size_t lower = 0;
    for (size_t i = 0; i + 1 < std::size(kRadiusTable); ++i)
        if (kRadiusTable[i].radius <= a) lower = i;
    const RadiusRow& lo = kRadiusTable[lower];
    const RadiusRow& hi = kRadiusTable[lower + 1];
    const float g = (a - lo.radius) / (hi.radius - lo.radius);
    const auto lerp = [g](float x, float y) { return x + (y - x) * g; };
    SmartBlurSettings s;
    s.sigma = lerp(lo.sigma, hi.sigma);
    const int32_t last = std::max(int32_t(std::ceil(3.f * s.sigma)), 1);
    s.weights = smart_blur_weights(0, last, s.sigma);
    s.span = std::max(int32_t(std::round(a / 3.f)), 1);
    s.iterations = int32_t(std::round(lerp(lo.iterations, hi.iterations)));
    constexpr float kQuality[3] = {0.85f, 1.f, 1.15f};
    const int32_t q = std::clamp(int32_t(std::round(quality == quality ? quality : 0.f)), 0, 2);
    // The threshold is in 8-bit levels and is kept at 0.1 or more, so neither derived threshold
    // becomes 0.
    const float base = std::max(threshold == threshold ? threshold : 0.f, 0.1f) * kQuality[q] / 255.f;
    s.smooth_threshold = base * lerp(lo.smoothing, hi.smoothing);
    s.edge_threshold = base * lerp(lo.edge, hi.edge);
    s.mode = std::clamp(int32_t(std::round(mode == mode ? mode : 0.f)), 0, 2);
    return s;
}

ApplyOpResult smart_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context) {
    const SmartBlurSettings s =
        smart_blur_settings(param_or_zero(params, "radius"), param_or_zero(params, "threshold"),
                            param_or_zero(params, "quality"), param_or_zero(params, "mode"));
    // The padding scales with reach times iterations, since each iteration can carry values one
    // kernel reach further.
    Result<ContentRead> read = read_content_rect(tiles, context, s.margin());
    if (!read.ok()) return read.error();
    const Rect& p = read->padded;
    // The copy of the buffer, two planes and the barrier bytes.
    ORVANE_TRY(check_buffer_room(p, 7));
    // Starting from a copy carries alpha through, as the loops below write colour channels alone.
    std::vector<float> out = read->pixels;
    const size_t n = size_t(p.width) * size_t(p.height);
    const Axis rows{1, p.width, size_t(p.width), p.height};
    const Axis columns{size_t(p.width), p.height, 1, p.width};
    const CancelCheck stop;
    for (size_t c = 0; c < 3; ++c) {
        std::vector<float> plane(n);
        for (size_t i = 0; i < n; ++i) plane[i] = out[i * 4 + c];
        for (int32_t it = 0; it < s.iterations; ++it) {
            plane = smooth_along(plane, rows, s);
            // A stopped pass may hold zero lines, so this must come before the plane is used
            // again.
            if (stop()) return CoreError::stopped();
            plane = smooth_along(plane, columns, s);
            if (stop()) return CoreError::stopped();
        }
        for (size_t i = 0; i < n; ++i) out[i * 4 + c] = plane[i];
    }
    if (s.mode != 0) {
        // Edges are found in the smoothed result and collected first; drawing while testing would
        // compare pixels with neighbours already painted.
        std::vector<uint8_t> edge(n);
        if (!stoppable_row_chunks(p.height, 8, [&](int32_t y0, int32_t y1) {
                for (int32_t y = y0; y < y1; ++y)
                    for (int32_t x = 0; x < p.width; ++x)
                        edge[size_t(y) * size_t(p.width) + size_t(x)] =
                            edge_pixel_test(out, p.width, p.height, x, y, s.edge_threshold);
            }))
            return CoreError::stopped();
        for (size_t i = 0; i < n; ++i) {
            // Mode 1 overwrites all pixels, white or black, while mode 2 touches the edge pixels
            // and leaves the rest smoothed.
            if (edge[i] || s.mode == 1)
                for (size_t c = 0; c < 3; ++c) out[i * 4 + c] = edge[i] ? 1.f : 0.f;
        }
    }
    return write_content_back(tiles, *read, out, selection);
}

}  // namespace orvane
