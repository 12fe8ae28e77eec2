#pragma once
// Tile ranges of rectangles, point mappings and samplers of tile maps. The map-building
// region operations themselves are TileMap members (model/tile_map.h).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "pixels/pixel.h"
#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

// An inclusive range of tile columns and rows.
struct TileRange {
    int32_t tx0 = 0;
    int32_t tx1 = -1;
    int32_t ty0 = 0;
    int32_t ty1 = -1;
    bool contains(TileCoord c) const { return c.tx >= tx0 && c.tx <= tx1 && c.ty >= ty0 && c.ty <= ty1; }
};

// The tiles a rectangle touches; none for an empty rectangle.
std::optional<TileRange> tile_range_of_rect(const Rect& r);

// Every (tx, ty) of the inclusive ranges, row by row: all tx of the first ty, then the next.
std::vector<TileCoord> tile_coords_in_rect(int32_t tx0, int32_t tx1, int32_t ty0, int32_t ty1);
// The same for the tile range of a rectangle (empty for an empty rectangle).
std::vector<TileCoord> tile_coords_of_rect(const Rect& r);

// The overlap of tile c's square with `r`, all-zero when they do not overlap.
Rect tile_overlap(TileCoord c, const Rect& r);
// True when tile c's square lies wholly inside `r`.
bool tile_inside_rect(TileCoord c, const Rect& r);

// Destination tile d of `source` moved by (dx, dy): every row segment of the source window
// that holds a visible pixel is copied whole; null when nothing was copied. The tile job of
// TileMap::shifted.
ColorTileRef shift_destination_tile(const TileMap& source, TileCoord d, int32_t dx, int32_t dy);

// How `map_points_flip_rotate` turns the canvas.
enum class FlipRotateMode : uint8_t {
    FlipHorizontal = 0,
    FlipVertical = 1,
    Rotate180 = 2,
    Rotate90Clockwise = 3,
    Rotate90CounterClockwise = 4,
};

using PixelPoint = std::pair<int32_t, int32_t>;
using PointF = std::pair<float, float>;

// Each point mapped as the canvas (width × height) is flipped or rotated, appended to
// `out` in input order. Results beyond the 32-bit range saturate.
void map_points_flip_rotate(std::span<const PixelPoint> points, int32_t width, int32_t height,
                            FlipRotateMode mode, std::vector<PixelPoint>& out);

// The colour at (x, y): the pixel under it when `nearest`, otherwise the alpha-weighted
// bilinear mix of the four pixels around it (pixel centres at +0.5), so a transparent
// neighbour never darkens the colour. Transparent zero when the mixed alpha is ≤ 1e-6.
Rgba sample_tile_map_bilinear(const TileMap& map, float x, float y, bool nearest);

// For each point the red, green and blue of the pixel at
// (floor((ox1 + ox2) + x), floor(y + (oy1 + oy2))), appended to `out`.
void sample_pixels_at_points(const TileMap& map, std::span<const PointF> points, float ox1, float ox2,
                             float oy1, float oy2, std::vector<std::array<float, 3>>& out);

}  // namespace orvane
