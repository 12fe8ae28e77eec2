#pragma once
// Two tile maps equal bit for bit, the tile grid included: a live edit's commit against the
// bytes a windowless run records.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "pixels/tile_map.h"

namespace orvane::test {

inline ::testing::AssertionResult same_tiles(const TileMap& a, const TileMap& b) {
    if (a.sorted_coords() != b.sorted_coords()) return ::testing::AssertionFailure() << "the tile grids differ";
    for (const TileCoord c : a.sorted_coords()) {
        const float* x = a.tile(c.tx, c.ty);
        const float* y = b.tile(c.tx, c.ty);
        for (size_t i = 0; i < kColorTileFloats; ++i)
            if (std::bit_cast<uint32_t>(x[i]) != std::bit_cast<uint32_t>(y[i]))
                return ::testing::AssertionFailure() << "tile " << c.tx << "," << c.ty << " differs at " << i;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace orvane::test
