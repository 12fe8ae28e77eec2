#pragma once
// Resampling tile maps through a rotation and scale about a centre, a turn about two
// centres (rotated crop, canvas rotation), or a projective map, each destination tile
// filtered on the pool by one shared body; the solve for the projective map through four point pairs.
// TileMap::rotated and TileMap::warped_by_quad (declared with TileMap) are defined in
// tile_transform.cpp.
#include <array>
#include <optional>

#include "base/rect.h"
#include "base/result.h"
#include "pixels/mesh_warp.h"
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
// outside the content. Tiles that receive no pixel are dropped. "the area is too large to
// process" when the content passes the dense-buffer limit.
Result<TileMap> resample_tiles_for_rotation(const TileMap& source, const Rect& dest, float scale_x, float scale_y,
                                            const RotationMapping& mapping, bool oriented);

// A projective map h0 … h8, row by row, h8 = 1: (x, y) goes to
// ((h0·x + h1·y + h2) / w, (h3·x + h4·y + h5) / w) with w = h6·x + h7·y + h8.
using Homography = std::array<double, 9>;
// Four corners: top-left, top-right, bottom-right, bottom-left.
using QuadPoints = std::array<MeshPoint, 4>;

// The same cubic resampling over `dest`, the destination pixel centres mapped to source
// positions by `dest_to_source` (a denominator below 1e-9 leaves the pixel clear), with
// the axis-aligned footprint. Fails with "the area is too large to process" when the
// source's content passes the dense-buffer limit.
Result<TileMap> resample_tiles_for_perspective_crop(const TileMap& source, const Rect& dest, float scale_x,
                                                    float scale_y, const Homography& dest_to_source);

// A turn about two centres: the destination centre (dcx, dcy) takes the source centre
// (scx, scy); cos and sin of the angle (clockwise on screen).
struct CentredRotation {
    float dcx = 0.f, dcy = 0.f;
    float scx = 0.f, scy = 0.f;
    float cos_angle = 1.f, sin_angle = 0.f;
};

// The crop to a rotated rectangle: destination (X, Y) reads the source at
// (scx + dx·cos − dy·sin, scy + dx·sin + dy·cos), dx = X − dcx, dy = Y − dcy; oriented
// footprint, scales 1. "the area is too large to process" past the dense-buffer limit.
Result<TileMap> resample_tiles_for_rotated_crop(const TileMap& source, const Rect& dest, const CentredRotation& mapping);

// The canvas turned by an arbitrary angle: destination (X, Y) reads the source at
// (scx + dx·cos + dy·sin, scy − dx·sin + dy·cos); otherwise as the rotated crop.
Result<TileMap> resample_tiles_for_straighten(const TileMap& source, const Rect& dest, const CentredRotation& mapping);

// The projective map taking from[k] to to[k], solved in double precision by Gauss–Jordan
// elimination with partial pivoting; none when a pivot falls below 1e-12 (coincident or
// collinear points).
std::optional<Homography> solve_perspective_transform(const QuadPoints& from, const QuadPoints& to);

// The point carried through a projective map, in double precision; a denominator below
// 1e-9 in magnitude leaves the point where it was.
MeshPoint map_through_homography(const Homography& h, MeshPoint p);

// The inverse of a projective map by its adjugate over the determinant (double
// precision); none when the determinant's magnitude is below 1e-12.
std::optional<Homography> inverted_homography(const Homography& h);

}  // namespace orvane
