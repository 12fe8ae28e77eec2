/*
 * Turns runs of premultiplied pixels, four floats each, into per-pixel arrays of straight values.
 * The byte and integer colours come from straight_byte, while the unclamped plane divides by alpha
 * itself. A separate pass rounds a finished float plane in place.
 */
#include "gallery/gallery_channel_planes.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_colour.h"

namespace orvane {

std::vector<uint8_t> channel_plane_u8(std::span<const float> pixels, int channel) {
    std::vector<uint8_t> out(pixels.size() / 4);
    stoppable_for_each_index(out.size(), [&](size_t i) {
        // Index 3 would divide alpha by itself and give 255 wherever alpha is positive; alpha
        // comes from channel_plane_rounded or rgba_quads_u8 instead.
        out[i] = uint8_t(straight_byte(pixels[4 * i + size_t(channel)], pixels[4 * i + 3]));
    });
    return out;
}

std::array<std::vector<uint8_t>, 3> channel_planes_u8(std::span<const float> pixels) {
    return {channel_plane_u8(pixels, 0), channel_plane_u8(pixels, 1), channel_plane_u8(pixels, 2)};
}

ColourTriples colour_triples_u8(std::span<const float> pixels) {
    ColourTriples out(pixels.size() / 4);
    stoppable_for_each_index(out.size(), [&](size_t i) {
        const float* p = pixels.data() + 4 * i;
        // Transparent pixels are written too, as zeros, so a completed pass leaves nothing of what
        // the recycled memory held.
        out[i] = {uint8_t(straight_byte(p[0], p[3])), uint8_t(straight_byte(p[1], p[3])), uint8_t(straight_byte(p[2], p[3]))};
    });
    return out;
}

std::array<std::vector<int32_t>, 3> channel_planes_i32(std::span<const float> pixels) {
    std::array<std::vector<int32_t>, 3> out;
    for (int c = 0; c < 3; ++c) {
        const std::vector<uint8_t> bytes = channel_plane_u8(pixels, c);
        out[size_t(c)].assign(bytes.begin(), bytes.end());
    }
    return out;
}

std::vector<float> channel_plane_rounded(std::span<const float> pixels, int channel) {
    std::vector<float> out(pixels.size() / 4);
    stoppable_for_each_index(out.size(), [&](size_t i) {
        const float a = pixels[4 * i + 3];
        // A skipped pixel keeps the zero the vector was built with; the negated test also skips a
        // NaN alpha.
        if (!(a > 0.f)) return;
        // A colour of 0.5 at alpha 0.25 gives 510 here, where the byte planes stop at 255.
        out[i] = channel == 3 ? std::round(a * 255.f) : std::round(pixels[4 * i + size_t(channel)] / a * 255.f);
    });
    return out;
}

std::vector<std::array<int32_t, 4>> rgba_quads_u8(std::span<const float> pixels) {
    std::vector<std::array<int32_t, 4>> out(pixels.size() / 4);
    stoppable_for_each_index(out.size(), [&](size_t i) {
        const float* p = pixels.data() + 4 * i;
        if (!(p[3] > 0.f)) return;
        out[i] = {straight_byte(p[0], p[3]), straight_byte(p[1], p[3]), straight_byte(p[2], p[3]),
                  int32_t(std::clamp(std::round(p[3] * 255.f), 0.f, 255.f))};
    });
    return out;
}

void round_clamp_plane(std::span<float> plane) {
    constexpr size_t kChunk = size_t(1) << 16;
    // The division rounds up: 65537 values make two chunks, the second with one value.
    stoppable_for_index((plane.size() + kChunk - 1) / kChunk, [&](size_t c) {
        const size_t end = std::min(plane.size(), (c + 1) * kChunk);
        for (size_t i = c * kChunk; i < end; ++i) {
            const float v = std::round(plane[i]);
            plane[i] = v > 0.f ? std::min(v, 255.f) : 0.f;
        }
    });
}

}  // namespace orvane
