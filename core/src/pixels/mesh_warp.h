#pragma once
// Bending a layer through a 4 × 4 mesh of control points laid over a box.
#include <array>

#include "pixels/pixel.h"
#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

struct MeshPoint {
    float x = 0.f;
    float y = 0.f;
};

// 16 control points row by row: point 4·r + c is row r (0 top), column c (0 left).
struct WarpMesh {
    std::array<MeshPoint, 16> points{};
    // The untouched mesh over a box: point (r, c) at (x + c·w/3, y + r·h/3).
    static WarpMesh identity(const Rect& box);
    // Whether every point is exactly where identity(box) puts it.
    bool is_identity_over(const Rect& box) const;
};

// Colour weighted by alpha over the four pixels around (x, y); zeros when all are clear.
Rgba sample_bilinear_premultiplied(const TileMap& source, float x, float y);

// The source warped so that the box's uniform grid follows the bicubic patch of the
// mesh (33 × 33 grid points); tiles wholly outside the box are kept as they are. The
// untouched mesh gives the source unchanged, byte for byte, sharing its tiles.
TileMap mesh_warp_raster(const TileMap& source, const Rect& box, const WarpMesh& mesh);

}  // namespace orvane
