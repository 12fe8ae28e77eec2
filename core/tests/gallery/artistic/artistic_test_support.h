#pragma once
// Small helpers of the artistic filters' tests: dense buffers of pictures, flat layers and
// straight 8-bit reads of filtered pixels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "base/numeric.h"
#include "base/rect.h"
#include "gallery/gallery_buffer.h"
#include "ops/apply_op.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/tile_map.h"

namespace orvane::testing {

inline std::vector<float> dense_of(const TileMap& tiles, const Rect& r) {
    Result<std::vector<float>> b = read_tiles_to_buffer(tiles, r);
    EXPECT_TRUE(b.ok());
    return b.ok() ? std::move(b.value()) : std::vector<float>{};
}

inline OpContext canvas_of(int32_t w, int32_t h) { return {{0, 0, w, h}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}}; }

inline TileMap flat_layer(int32_t w, int32_t h, Rgba colour) {
    TileMap map;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) map.write_pixel(x, y, colour);
    return map;
}

// The 8-bit colour of a layer pixel (layers hold straight colour).
inline std::array<int32_t, 3> straight_rgb(const Rgba& p) {
    if (!(p.a > 0.f)) return {0, 0, 0};
    return {int32_t(std::lround(p.r * 255.f)), int32_t(std::lround(p.g * 255.f)), int32_t(std::lround(p.b * 255.f))};
}

}  // namespace orvane::testing
