#pragma once
// Resampling tile maps through a rotation and scale about a centre. TileMap::rotated
// (declared with TileMap) is defined in tile_transform.cpp.
#include "base/rect.h"
#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

// The parameters of the rotation mapping: destination pixel centre (X, Y) goes to the
// source position ((dx·cos + dy·sin) / sx + cx, (dy·cos − dx·sin) / sy + cy) with
// dx = X − cx − ox − ex and dy = Y − cy − oy − ey.
struct RotationMapping {
    float cx = 0.f, cy = 0.f;
    float ox = 0.f, oy = 0.f;
    float ex = 0.f, ey = 0.f;  // sub-pixel correction
    float cos_angle = 1.f, sin_angle = 0.f;
};

// Builds every tile of `dest` on the pool by filtering the source's content (premultiplied)
// with a cubic kernel (B = 0, C = 0.75) widened by 1 / scale when shrinking. The oriented
// footprint follows the mapped rows or columns; the axis-aligned one rejects positions
// outside the content. Tiles that receive no pixel are dropped.
TileMap resample_tiles_for_rotation(const TileMap& source, const Rect& dest, float scale_x, float scale_y,
                                    const RotationMapping& mapping, bool oriented);

}  // namespace orvane
