#pragma once
// What the tests of the Texture, Distort and Video routines share: the canvas context,
// dense reads of a layer and the straight byte of a premultiplied channel.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/rect.h"
#include "ops/op_kernel.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/tile_map.h"

namespace orvane::testing {

inline OpContext texture_canvas(int32_t w, int32_t h, Rgb foreground = {0.f, 0.f, 0.f},
                                Rgb background = {1.f, 1.f, 1.f}) {
    return {{0, 0, w, h}, foreground, background};
}

inline std::vector<float> dense_pixels(const TileMap& tiles, const Rect& r) {
    Result<std::vector<float>> b = read_tiles_to_buffer(tiles, r);
    EXPECT_TRUE(b.ok());
    return b.ok() ? std::move(b.value()) : std::vector<float>{};
}

// A flat w × h buffer of one straight colour under alpha a.
inline std::vector<float> flat_pixels(int32_t w, int32_t h, float r, float g, float b, float a) {
    std::vector<float> px;
    px.reserve(size_t(w) * size_t(h) * 4);
    for (int32_t i = 0; i < w * h; ++i) px.insert(px.end(), {r * a, g * a, b * a, a});
    return px;
}

// The straight level 0 … 255 of channel c, unrounded (NaN for a clear pixel).
inline float straight_level(const float* p, int c) { return p[3] > 0.f ? p[c] / p[3] * 255.f : NAN; }

}  // namespace orvane::testing
