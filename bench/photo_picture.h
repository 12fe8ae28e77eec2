#pragma once
// The photo-like test picture the filter benchmarks share: smooth colour waves with fine
// noise, off the 8-bit grid, opaque; as tiles for our side and as a file for the peer's.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "peer_run.h"
#include "pixels/tile_map.h"

namespace orvane::bench {

inline float photo_sample(int32_t x, int32_t y, int32_t c) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ uint32_t(c) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    const float noise = float(h >> 8) * (1.f / 16777216.f);
    const float wave = 0.5f + 0.4f * std::sin(float(x) * 0.01f * float(c + 1)) * std::cos(float(y) * 0.013f);
    return std::clamp(wave + 0.1f * (noise - 0.5f), 0.f, 1.f);
}

inline TileMap photo_tiles(int32_t width, int32_t height) {
    TileMap t;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            t.write_pixel(x, y, Rgba{photo_sample(x, y, 0), photo_sample(x, y, 1), photo_sample(x, y, 2), 1.f});
    return t;
}

// The photo picture as an 8-bit file opens: each value on the nearest whole step k / 255.
inline TileMap byte_photo_tiles(int32_t width, int32_t height) {
    TileMap t;
    const auto step = [](float v) { return std::round(v * 255.f) / 255.f; };
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            t.write_pixel(x, y, Rgba{step(photo_sample(x, y, 0)), step(photo_sample(x, y, 1)),
                                     step(photo_sample(x, y, 2)), 1.f});
    return t;
}

// The same pixels as a float TIFF, or in vips' own format with `as_vips` (so a timed vips
// run reads raw pixels); empty when vips failed.
inline std::string photo_image_file(const std::string& name, int32_t width, int32_t height, bool as_vips) {
    return float_rgba_image(
               name, uint32_t(width), uint32_t(height),
               [](int32_t x, int32_t y, float* p) {
                   for (int32_t c = 0; c < 3; ++c) p[c] = photo_sample(x, y, c);
                   p[3] = 1.f;
               },
               as_vips)
        .string();
}

}  // namespace orvane::bench
