#pragma once
// An 8-bit RGBA picture placed on the tile grid, its top-left pixel at (x, y), turned into
// tiles in two passes: first the tiles that would hold ink (alpha above zero) are found,
// so a caller can weigh their memory before any is made; then only those are built, on the
// pool, straight at their place. No tile of the picture's empty area and no copy of the
// whole picture is ever made.
#include <cstdint>
#include <span>
#include <vector>

#include "pixels/tile_map.h"

namespace orvane {

struct PlacedRgba8 {
    uint32_t width = 0;
    uint32_t height = 0;
    std::span<const uint8_t> rgba;  // at least width × height × 4 bytes, row by row
    int32_t x = 0;
    int32_t y = 0;
};

// The grid tiles holding a pixel of the picture whose alpha is above zero, row by row.
// Pixels placed past the 32-bit coordinate range do not exist and count for nothing.
std::vector<TileCoord> placed_rgba8_ink_tiles(const PlacedRgba8& picture);

// The picture's pixels, s ÷ 255, in exactly `ink_tiles` (as placed_rgba8_ink_tiles gives
// them); the rest of each such tile is transparent zero.
TileMap placed_rgba8_tiles(const PlacedRgba8& picture, std::span<const TileCoord> ink_tiles);

}  // namespace orvane
