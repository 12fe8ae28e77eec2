#pragma once
// Local foreground and background colours around a selection's soft edge, shared by the
// edge refinement of Select and Mask and by Decontaminate Colors. Everything works on a
// window of the document (row-major, index y × width + x inside the window) so that only
// the edge band and the averaging reach around it are read.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "pixels/pixel.h"
#include "pixels/tile_map.h"

namespace orvane {

// 1 − 0.98 in 32-bit floats: values at or below it count as unselected.
inline constexpr float kEdgeLow = 1.f - 0.98f;
inline constexpr float kEdgeHigh = 0.98f;

// `r` grown by `margin` on every side (sides held to the 32-bit range), then cut to `limit`.
Rect grow_rect_within(const Rect& r, int64_t margin, const Rect& limit);

// The straight-alpha pixels of `r` row by row; transparent zero where a tile is absent.
// Fails with "the area is too large to process" past the dense-buffer limit.
Result<std::vector<Rgba>> read_layer_pixels(const TileMap& tiles, const Rect& r);

// The mean colour of the seeds within round(radius) (at least 1) columns and rows of each
// pixel, seed weight in alpha (seeds in the window / (2k + 1)², the window cut at the
// buffer's border); (0, 0, 0, 0) where the weight is at most 1e-4.
std::vector<Rgba> average_seed_colors(std::span<const Rgba> pixels, std::span<const uint8_t> seeds, int32_t width,
                                      int32_t height, float radius);

// The pixel colour's position on the line from the background to the foreground colour,
// clamped to 0 … 1; none when either estimate is missing (alpha ≤ 0) or the two colours
// are nearly equal (squared distance below 0.001).
std::optional<float> alpha_from_edge_colors(const Rgba& foreground, const Rgba& background, const Rgba& colour);

// `flags` (width × height) with every pixel within k columns and k rows of a set flag set.
void dilate_flags_square(std::vector<uint8_t>& flags, int32_t width, int32_t height, int32_t k);

}  // namespace orvane
