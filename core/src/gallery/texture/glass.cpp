/*
 * Moves the source of each buffer pixel by offsets taken from the slopes of a tiled height texture
 * and copies one whole pixel, without blending. apply_glass prepares the heights, builds one
 * GlassAxisMap per axis and only then runs the rows on the pool, where the maps are just read.
 * With smoothness 2 and up a map also holds a band of source coordinates that replaces the offsets
 * near the target's leading edge. Sources are finally held inside the target and then inside the
 * buffer.
 */
#include "gallery/texture/glass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/parallel.h"

namespace orvane {
namespace {

constexpr std::array<double, 21> kRefractionSteps = {0.0001, 0.0025, 0.005, 0.0075, 0.01, 0.015, 0.02,
                                                     0.025,  0.03,   0.04,  0.05,   0.06, 0.07,  0.08,
                                                     0.09,   0.1,    0.125, 0.15,   0.175, 0.2,  0.25};

// The remainder keeps the sign of v, hence the second step: -1 with n = 4 gives 3. n must be above
// 0.
int32_t wrap(int64_t v, int32_t n) { return int32_t(((v % n) + n) % n); }

// C++ division rounds toward zero; the correction takes -3 / 2 from -1 down to -2.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

int32_t saturate_i32(double v) {
    if (std::isnan(v)) return 0;
    return int32_t(std::clamp(v, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

// Two rounds of the wrapping s × s box over the offsets, each floor((2σ − c) / 2s²).
std::vector<int32_t> smooth_offsets(std::vector<int32_t> v, int32_t w, int32_t h, int32_t s) {
    const int32_t a = -(s / 2);
    // An odd s floors the plain mean; an even s takes off a half first, so four offsets of 5 with
    // s = 2 give floor((40 - 4) / 8) = 4.
    const int64_t c = s % 2 == 0 ? int64_t(s) * s : 0, d = 2 * int64_t(s) * s;
    // Row sums stay undivided until the column pass, so each round rounds only once.
    std::vector<int64_t> rows(v.size());
    for (int round = 0; round < 2; ++round) {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                int64_t sum = 0;
                for (int32_t j = 0; j < s; ++j) sum += v[size_t(y) * size_t(w) + size_t(wrap(x + a + j, w))];
                rows[size_t(y) * size_t(w) + size_t(x)] = sum;
            }
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                int64_t sum = 0;
                for (int32_t j = 0; j < s; ++j) sum += rows[size_t(wrap(y + a + j, h)) * size_t(w) + size_t(x)];
                v[size_t(y) * size_t(w) + size_t(x)] = int32_t(floor_div(2 * sum - c, d));
            }
    }
    return v;
}

}  // namespace

std::vector<float> smooth_glass_texture(const std::vector<float>& heights, int32_t w, int32_t h, int32_t s) {
    const int32_t a = -(s / 2);
    std::vector<float> rows(heights.size()), out(heights.size());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Negative zero is the neutral start of a float sum: a sum of negative zeros stays
            // negative, which 0.f would not allow.
            float sum = -0.f;
            for (int32_t j = 0; j < s; ++j) sum += heights[size_t(y) * size_t(w) + size_t(wrap(x + a + j, w))];
            rows[size_t(y) * size_t(w) + size_t(x)] = sum;
        }
    const float area = float(s * s);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            float sum = -0.f;
            for (int32_t j = 0; j < s; ++j) sum += rows[size_t(wrap(y + a + j, h)) * size_t(w) + size_t(x)];
            out[size_t(y) * size_t(w) + size_t(x)] = std::floor(sum / area);
        }
    return out;
}

std::vector<int32_t> glass_refraction_offsets(const std::vector<float>& heights, int32_t w, int32_t h,
                                              uint32_t distortion, int axis) {
    // Stays below 1, so asin gets an argument in its range; a distortion above 20 uses the last
    // step.
    const double n = 1.0 - kRefractionSteps[std::min<uint32_t>(distortion, 20)];
    std::vector<int32_t> out(heights.size());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const float here = heights[size_t(y) * size_t(w) + size_t(x)];
            // Wrapping to the far side lets the slopes continue across the joins of the tiled
            // texture.
            const float before = axis == 0 ? heights[size_t(y) * size_t(w) + size_t(wrap(x - 1, w))]
                                           : heights[size_t(wrap(y - 1, h)) * size_t(w) + size_t(x)];
            const double slope = double(here - before);
            const double theta = std::atan(std::fabs(slope));
            const double sign = slope > 0.0 ? 1.0 : (slope < 0.0 ? -1.0 : 0.0);
            // Height 200 after 199 at distortion 20: theta is 45 degrees, the bent ray about 32,
            // and tan(13 degrees) * 200 truncates to 46. For positive heights a falling slope
            // gives the opposite sign.
            out[size_t(y) * size_t(w) + size_t(x)] =
                saturate_i32(std::trunc(std::tan(theta - std::asin(std::sin(theta) * n)) * double(here) * sign));
        }
    return out;
}

GlassAxisMap glass_axis_map(const std::vector<float>& heights, int32_t w, int32_t h, uint32_t distortion,
                            int32_t s, const Rect& target, int axis) {
    GlassAxisMap map;
    const std::vector<int32_t> raw = glass_refraction_offsets(heights, w, h, distortion, axis);
    // band_length stays 0, which makes apply_glass use the offsets alone.
    if (s < 2) {
        map.offsets = raw;
        return map;
    }
    int32_t neg = 0;
    for (int32_t v : raw) neg = std::max(neg, v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -v);
    // neg is the longest backward move. From p on, position plus offset is at least 2s, so the cut
    // at 0 matters only before p. The extra 2s rows at each end absorb the effect of clamping in
    // the two box rounds, which together reach at most s rows. For neg 10 and s 3, p is 16 and
    // rows is 28.
    const int32_t p = neg + 2 * s, rows = p + 4 * s, a = -(s / 2);
    const int32_t along = axis == 0 ? w : h, across = axis == 0 ? h : w, edge = axis == 0 ? target.x : target.y;
    std::vector<int64_t> band(size_t(rows) * size_t(across)), sums(band.size());
    for (int32_t t = 0; t < rows; ++t)
        for (int32_t k = 0; k < across; ++k) {
            const int32_t i = wrap(int64_t(edge) + t - 2 * s, along);
            const int32_t cell = axis == 0 ? raw[size_t(k) * size_t(w) + size_t(i)] : raw[size_t(i) * size_t(w) + size_t(k)];
            // Holds a source coordinate counted from the leading edge, cut at 0 before smoothing;
            // smoothing the offsets alone would lose that cut.
            band[size_t(t) * size_t(across) + size_t(k)] = std::max<int64_t>(0, int64_t(t) - 2 * s + cell);
        }
    for (int round = 0; round < 2; ++round) {
        for (int32_t t = 0; t < rows; ++t)
            for (int32_t k = 0; k < across; ++k) {
                int64_t sum = 0;
                // Across the axis the texture repeats, so this window wraps; along the axis the
                // next pass clamps.
                for (int32_t j = 0; j < s; ++j) sum += band[size_t(t) * size_t(across) + size_t(wrap(k + a + j, across))];
                sums[size_t(t) * size_t(across) + size_t(k)] = sum;
            }
        for (int32_t t = 0; t < rows; ++t)
            for (int32_t k = 0; k < across; ++k) {
                int64_t sum = 0;
                for (int32_t j = 0; j < s; ++j)
                    sum += sums[size_t(std::clamp(t + a + j, 0, rows - 1)) * size_t(across) + size_t(k)];
                band[size_t(t) * size_t(across) + size_t(k)] = floor_div(sum, int64_t(s) * s);
            }
    }
    map.band_length = p;
    map.band_across = across;
    map.band.resize(size_t(p) * size_t(across));
    for (int32_t v = 0; v < p; ++v)
        for (int32_t k = 0; k < across; ++k)
            map.band[size_t(v) * size_t(across) + size_t(k)] =
                int32_t(band[size_t(2 * s + v) * size_t(across) + size_t(k)]);
    map.offsets = smooth_offsets(raw, w, h, s);
    return map;
}

GalleryPixels apply_glass(const GalleryBuffer& buffer, const GalleryTexture& texture, uint32_t distortion,
                          uint32_t smoothness, bool invert, const Rect& target) {
    const Rect& b = buffer.rect;
    GalleryPixels out = copy_gallery_pixels(buffer);
    if (target.width <= 0 || target.height <= 0 || b.width <= 0 || b.height <= 0) return out;
    const int32_t tw = int32_t(texture.width), th = int32_t(texture.height), s = std::max(int32_t(smoothness), 1);
    if (tw <= 0 || th <= 0 || texture.values.size() != size_t(tw) * size_t(th)) return out;
    std::vector<float> heights = texture.values;
    // Inverts before smoothing, since the floors in the smoothing make the order matter.
    if (invert)
        for (float& v : heights) v = 255.f - v;
    if (s > 1) heights = smooth_glass_texture(smooth_glass_texture(heights, tw, th, s), tw, th, s);
    const GlassAxisMap mx = glass_axis_map(heights, tw, th, distortion, s, target, 0);
    const GlassAxisMap my = glass_axis_map(heights, tw, th, distortion, s, target, 1);
    const int64_t last_x = int64_t(target.x) + target.width - 1, last_y = int64_t(target.y) + target.height - 1;
    stoppable_row_chunks(b.height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t row = y0; row < y1; ++row)
            for (int32_t col = 0; col < b.width; ++col) {
                const int64_t X = int64_t(b.x) + col, Y = int64_t(b.y) + row;
                const int32_t u = wrap(X, tw), v = wrap(Y, th);
                const size_t cell = size_t(u) + size_t(tw) * size_t(v);
                int64_t sx = X + mx.offsets[cell], sy = Y + my.offsets[cell];
                // The x band is indexed across by the texture row v, the y band by the texture
                // column u.
                if (mx.band_length > 0 && X - target.x >= 0 && X - target.x < mx.band_length)
                    sx = target.x + int64_t(mx.band[size_t(X - target.x) * size_t(mx.band_across) + size_t(v)]);
                if (my.band_length > 0 && Y - target.y >= 0 && Y - target.y < my.band_length)
                    sy = target.y + int64_t(my.band[size_t(Y - target.y) * size_t(my.band_across) + size_t(u)]);
                // Overshoot is mirrored at the far edge (with a last column of 99, 103 becomes 95)
                // but clamped at the near one. The clamp also catches a mirrored value that lands
                // before the target.
                if (sx > last_x) sx = 2 * last_x - sx;
                if (sy > last_y) sy = 2 * last_y - sy;
                sx = std::clamp<int64_t>(sx, target.x, last_x);
                sy = std::clamp<int64_t>(sy, target.y, last_y);
                // The target may extend past the buffer, so the index is clamped once more.
                const int64_t bx = std::clamp<int64_t>(sx - b.x, 0, b.width - 1);
                const int64_t by = std::clamp<int64_t>(sy - b.y, 0, b.height - 1);
                std::copy_n(buffer.pixels.data() + 4 * (size_t(by) * size_t(b.width) + size_t(bx)), 4,
                            out.data() + 4 * (size_t(row) * size_t(b.width) + size_t(col)));
            }
    });
    return out;
}

}  // namespace orvane
