#pragma once
// Tiles carried onto a smaller grid: reduced by a power of two a side, averaged as the
// canvas averages its texels at a display level (the pixels a live preview's first, quick
// picture is worked out on), or sampled at chosen points (the Histogram's first counts).
#include <cstdint>
#include <span>

#include "pixels/tile_map.h"

namespace orvane {

// ⌈size / 2^level⌉: a side of width or height pixels at the level.
uint32_t size_at_level(uint32_t size, uint8_t level);

// The map's area (0, 0, width, height) reduced by 2^level a side (level 1 … 4): each pixel
// its box of 2^level × 2^level pixels inside the area, colours weighted by alpha (0 where
// the box has none), alpha the plain mean; summed row by row, left to right, so the same
// box gives the same bits on every run. Pixels outside the area are left out.
TileMap reduce_tiles_to_level(const TileMap& tiles, uint32_t width, uint32_t height, uint8_t level);
// A mask's values over the same boxes, plain means (absent tiles count as 0).
MaskTiles reduce_mask_to_level(const MaskTiles& mask, uint32_t width, uint32_t height, uint8_t level);

// The pixels at (xs[i], ys[j]) as pixel (i, j) of the result.
TileMap sample_tiles_at(const TileMap& tiles, std::span<const int32_t> xs, std::span<const int32_t> ys);
MaskTiles sample_mask_at(const MaskTiles& mask, std::span<const int32_t> xs, std::span<const int32_t> ys);

}  // namespace orvane
