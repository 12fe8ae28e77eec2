/*
 * Builds two noise fields the size of the work rectangle and adds them to a compressed median of
 * each pixel's value, then gives the pixel's own colour that new value. A field is hashed, blurred
 * along rows and columns in turn, and standardised last, because blurring changes its spread.
 * Fields are indexed from the work rectangle's corner while pixels are indexed from the buffer's,
 * so the final pass converts between the two and skips pixels outside the field.
 */
#include "gallery/artistic/sponge.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "gallery/artistic/artistic_pixels.h"
#include "gallery/gallery_colour.h"
#include "gallery/gallery_hash.h"
#include "gallery/gallery_planes.h"
#include "gallery/gallery_rank.h"

namespace orvane {
namespace {

// One wrapping box pass over `count` values `stride` apart, starting at `first`.
void wrapping_box_pass(float* first, size_t count, size_t stride, int64_t r, std::vector<float>& copy) {
    // The pass writes over its own input, so the window has to read from a copy.
    copy.resize(count);
    for (size_t i = 0; i < count; ++i) copy[i] = first[i * stride];
    const auto at = [&](int64_t i) {
        const int64_t n = int64_t(count);
        // The second modulo brings negative indices into range: with 8 values, −3 becomes 5. A
        // radius larger than the line wraps as often as needed.
        return copy[size_t(((i % n) + n) % n)];
    };
    const float n = float(2 * r + 1);
    float sum = 0.f;
    for (int64_t i = -r; i <= r; ++i) sum += at(i);
    for (size_t x = 0; x < count; ++x) {
        first[x * stride] = sum / n;
        // Moves the window on to x + 1: with r = 1 at x = 0, value 2 enters and value −1, the last
        // one, leaves.
        sum += at(int64_t(x) + r + 1);
        sum -= at(int64_t(x) - r);
    }
}

}  // namespace

std::vector<float> sponge_noise_field(uint32_t width, uint32_t height, float sigma, uint32_t seed) {
    std::vector<float> field(size_t(width) * size_t(height));
    stoppable_for_index(size_t(height), [&](size_t y) {
        for (size_t x = 0; x < width; ++x)
            field[y * width + x] =
                float(double(mix32((uint32_t(x) * 0x9E3779B1u) ^ (seed * 0xC2B2AE3Du) ^ (uint32_t(y) * 0x85EBCA77u))) *
                      0x1p-32);
    });
    // Three box passes of width 2r + 1 have the combined variance ((2r + 1)² − 1) / 4; this solves
    // it for sigma². Sigma 5 gives (√101 − 1) / 2 ≈ 4.52, so r = 5, and tiny sigmas still blur
    // with r = 1.
    const int64_t r = std::max<int64_t>(int64_t(std::round(0.5f * (std::sqrt(12.f * sigma * sigma / 3.f + 1.f) - 1.f))), 1);
    for (int round = 0; round < 3; ++round) {
        stoppable_for_index(size_t(height), [&](size_t y) {
            std::vector<float> copy;
            wrapping_box_pass(field.data() + y * width, width, 1, r, copy);
        });
        stoppable_for_index(size_t(width), [&](size_t x) {
            std::vector<float> copy;
            wrapping_box_pass(field.data() + x, height, width, r, copy);
        });
    }
    if (stop_raised()) return field;
    double sum = 0.0;
    for (float v : field) sum += double(v);
    const double mean = sum / double(field.size());
    double squares = 0.0;
    for (float v : field) squares += (double(v) - mean) * (double(v) - mean);
    // The lower bound covers a constant field, such as one of 1 × 1, which becomes 0 instead of
    // being divided by zero.
    const double sd = std::max(std::sqrt(squares / double(field.size())), 1e-6);
    for (float& v : field) v = float((double(v) - mean) / sd);
    return field;
}

GalleryPixels apply_sponge(const GalleryBuffer& buffer, const SpongeSettings& s) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    GalleryPixels out = copy_gallery_pixels(buffer);
    if (w <= 0 || h <= 0 || s.work.empty()) return out;
    const std::vector<uint8_t> median = rank_filter_u8(value_plane_u8(buffer), w, h, 5, 12);
    if (stop_raised()) return {};
    const float coarse = 0.32f * s.smoothness + 0.85f;
    // Brush size and smoothness combine as the root of a sum of squares: 5 and 5 give √(4 + 2.45²)
    // ≈ 3.16. The two fields use different seeds, so their hashed values differ.
    const std::vector<float> n1 = sponge_noise_field(uint32_t(s.work.width), uint32_t(s.work.height),
                                                     std::sqrt(0.16f * s.brush_size * s.brush_size + coarse * coarse), 21);
    const std::vector<float> n2 = sponge_noise_field(uint32_t(s.work.width), uint32_t(s.work.height), 1.2f, 22);
    if (stop_raised()) return {};
    const float definition = 0.8f * s.definition + 3.f;
    const int32_t ox = s.work.x - buffer.rect.x, oy = s.work.y - buffer.rect.y;
    stoppable_for_index(size_t(h), [&](size_t yi) {
        const int32_t ry = int32_t(yi) - oy;
        if (ry < 0 || ry >= s.work.height) return;
        for (int32_t x = 0; x < w; ++x) {
            const int32_t rx = x - ox;
            if (rx < 0 || rx >= s.work.width) continue;
            const size_t f = size_t(ry) * size_t(s.work.width) + size_t(rx), i = yi * size_t(w) + size_t(x);
            // Saturates at a sixth of a standard deviation, so the coarse noise forms patches of
            // plus or minus definition with narrow transitions.
            const float c = std::clamp(6.f * n1[f], -1.f, 1.f) * definition;
            // Without noise, values below about 122 rise and those above fall. A median of 200
            // gives 164 + 22 = 186; c = 7 and a fine noise of 0.4 make it 194.
            const float v = std::clamp(std::round(n2[f] * 2.5f + (float(median[i]) * 0.82f + 22.f + c)), 0.f, 255.f);
            float* p = out.data() + 4 * i;
            // All three channels are read here before the loop below overwrites them.
            const Rgb8i colour =
                replace_hsv_value({straight_byte(p[0], p[3]), straight_byte(p[1], p[3]), straight_byte(p[2], p[3])}, uint32_t(v));
            for (size_t k = 0; k < 3; ++k) p[k] = float(colour[k]) / 255.f * p[3];
        }
    });
    return out;
}

}  // namespace orvane
