#pragma once
// Small tile maps for tests, and exact comparisons of maps.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>

#include "pixels/pixel.h"
#include "pixels/tile_map.h"

namespace orvane::testing {

struct PlacedPixel {
    int32_t x, y;
    Rgba p;
};

inline TileMap map_of(std::initializer_list<PlacedPixel> pixels) {
    TileMap m;
    for (const auto& px : pixels) m.write_pixel(px.x, px.y, px.p);
    return m;
}

// A map whose tile (tx, ty) is filled with opaque pixels of a colour that depends on the
// position, so that any misplaced copy shows.
inline void fill_tile_pattern(TileMap& m, int32_t tx, int32_t ty) {
    float* t = m.tile_mut(tx, ty);
    for (int32_t py = 0; py < kTileSize; ++py)
        for (int32_t px = 0; px < kTileSize; ++px) {
            float* p = t + (size_t(py) * kTileSize + px) * 4;
            p[0] = float(px) / 255.f;
            p[1] = float(py) / 255.f;
            p[2] = float((tx * 7 + ty * 13) & 255) / 255.f;
            p[3] = ((px + py) % 5 == 0) ? 0.f : float(1 + (px * py) % 255) / 255.f;
        }
}

// Same keys and bit-identical tile contents.
inline ::testing::AssertionResult same_pixels(const TileMap& a, const TileMap& b) {
    if (a.sorted_coords() != b.sorted_coords()) return ::testing::AssertionFailure() << "different tile keys";
    for (const TileCoord c : a.sorted_coords()) {
        if (std::memcmp(a.tile(c.tx, c.ty), b.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)) != 0)
            return ::testing::AssertionFailure() << "tile " << c.tx << "," << c.ty << " differs";
    }
    return ::testing::AssertionSuccess();
}

inline bool same_tile(const TileMap& a, const TileMap& b, int32_t tx, int32_t ty) {
    const auto ta = a.shared_tile(tx, ty);
    return ta && ta == b.shared_tile(tx, ty);
}

}  // namespace orvane::testing
