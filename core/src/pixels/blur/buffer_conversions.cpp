/*
 * Rounds or floors float lists in place, and turns premultiplied RGBA pixels into lists of
 * straight colour, as floats or on the 0 to 255 scale. The in-place functions share
 * for_each_value, which works in parallel chunks; the others share convert, which divides colour
 * by alpha and passes each pixel to a small writer.
 */
#include "pixels/blur/buffer_conversions.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/parallel.h"

namespace orvane {
namespace {

constexpr size_t kChunk = 1 << 16;

template <class F>
void for_each_value(std::span<float> values, F&& f) {
    // The chunk count is rounded up: 100000 values make two chunks, the second 34464 long. Chunks
    // never overlap, so f needs no locking while it keeps no shared state.
    parallel_for_index((values.size() + kChunk - 1) / kChunk, [&](size_t c) {
        const size_t end = std::min(values.size(), (c + 1) * kChunk);
        for (size_t i = c * kChunk; i < end; ++i) values[i] = f(values[i]);
    });
}

// Calls out(pixel, R, G, B, alpha) for every pixel above the threshold; the output
// list is zero-filled with `per_pixel` entries each.
template <class T, class F>
std::vector<T> convert(std::span<const float> px, size_t per_pixel, float threshold, F&& out) {
    const size_t n = px.size() / 4;
    std::vector<T> result(n * per_pixel, T{});
    for (size_t i = 0; i < n; ++i) {
        const float a = px[4 * i + 3];
        // Written as a negation so that a NaN alpha is skipped too. Skipped pixels keep their
        // zeros, and no division by zero occurs.
        if (!(a > threshold)) continue;
        out(result.data() + i * per_pixel, px[4 * i] / a, px[4 * i + 1] / a, px[4 * i + 2] / a, a);
    }
    return result;
}

float round255(float v) { return round_half_away(v * 255.f); }

}  // namespace

void round_clamp_255_in_place(std::span<float> values) {
    for_each_value(values, [](float v) { return std::clamp(round_half_away(v), 0.f, 255.f); });
}

void floor_255_in_place(std::span<float> values) {
    // The small offset lets 127.9995 give 128 and not 127.
    for_each_value(values, [](float v) { return std::floor(v + 0.001f); });
}

std::vector<float> unpremultiply_pixels(std::span<const float> px) {
    return convert<float>(px, 4, 0.f, [](float* o, float r, float g, float b, float a) {
        o[0] = r, o[1] = g, o[2] = b, o[3] = a;
    });
}

std::vector<float> unpremultiply_pixels_eps(std::span<const float> px) {
    return convert<float>(px, 4, 0.0001f, [](float* o, float r, float g, float b, float a) {
        o[0] = r, o[1] = g, o[2] = b, o[3] = a;
    });
}

std::vector<float> premultiplied_to_rgb255(std::span<const float> px) {
    return convert<float>(px, 3, 0.f, [](float* o, float r, float g, float b, float) {
        o[0] = round255(r), o[1] = round255(g), o[2] = round255(b);
    });
}

std::vector<int32_t> scale_rgb_to_255(std::span<const float> px) {
    return convert<int32_t>(px, 3, 0.f, [](int32_t* o, float r, float g, float b, float) {
        // Colour above its alpha exceeds the range: 0.6 at alpha 0.5 gives 306, cut to 255.
        o[0] = std::clamp(to_i32(round255(r)), 0, 255);
        o[1] = std::clamp(to_i32(round255(g)), 0, 255);
        o[2] = std::clamp(to_i32(round255(b)), 0, 255);
    });
}

std::vector<uint32_t> premultiplied_to_rgba255(std::span<const float> px) {
    return convert<uint32_t>(px, 4, 0.f, [](uint32_t* o, float r, float g, float b, float a) {
        // Only negatives are cut, as they would wrap to huge unsigned numbers; 306 stays 306 here.
        const auto u = [](float v) { return uint32_t(std::max(to_i32(round255(v)), 0)); };
        o[0] = u(r), o[1] = u(g), o[2] = u(b), o[3] = u(a);
    });
}

}  // namespace orvane
