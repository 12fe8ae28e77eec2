/*
 * Warps a tiled image by flattening a bicubic patch into small triangles and drawing them with
 * source pixels sampled backwards. The patch is evaluated on a regular grid, and each grid cell
 * gives two triangles that pair destination corners with source corners. Triangle bounds then
 * select the destination tiles, which are filled independently of one another: a task writes only
 * its own slot, and the finished tiles are put into the map after the parallel loop. Source tiles
 * that miss the box are added last, by reference.
 */
#include "pixels/mesh_warp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "base/numeric.h"
#include "base/parallel.h"
#include "pixels/cached_tile_reader.h"

namespace orvane {
namespace {

// Cells along each side of the patch, so there are 33 × 33 grid points and at most 32 · 32 · 2 =
// 2048 triangles.
constexpr int kGridSteps = 32;

// The four cubic weights at one t sum to 1, and at t = 0 or t = 1 only the first or last is
// nonzero, so the patch passes exactly through its corner control points.
float bernstein(int k, float t) {
    const float s = 1.f - t;
    switch (k) {
        case 0: return s * s * s;
        case 1: return 3.f * t * s * s;
        case 2: return 3.f * t * t * s;
        default: return t * t * t;
    }
}

// Corner k of `d` (destination) belongs to corner k of `s` (source); the two arrays must keep the
// same order, or the sample positions would be mixed up.
struct Triangle {
    MeshPoint d[3];
    MeshPoint s[3];
};

// Twice the triangle's signed area on the destination; a triangle under 1e-6 draws nothing.
float twice_area(const Triangle& t) {
    return (t.d[1].x - t.d[0].x) * (t.d[2].y - t.d[0].y) - (t.d[2].x - t.d[0].x) * (t.d[1].y - t.d[0].y);
}
// Keeps the later division by this area away from zero. A triangle with a NaN area fails the
// comparison and is dropped too.
bool draws(const Triangle& t) { return std::fabs(twice_area(t)) >= 1e-6f; }

// Colour weighted by alpha over the four pixels around (x, y), read through `read`.
template <class Read>
Rgba bilinear_premultiplied(Read&& read, float x, float y) {
    // Pixel centres lie at half coordinates, hence the shift: x = 2.75 gives xs = 2.25, so columns
    // 2 and 3 are blended with weights 0.75 and 0.25.
    const float xs = x - 0.5f, ys = y - 0.5f;
    const int32_t i = to_i32(std::floor(xs)), j = to_i32(std::floor(ys));
    const float fx = xs - float(i), fy = ys - float(j);
    const Rgba p[4] = {read(i, j), read(i + 1, j), read(i, j + 1), read(i + 1, j + 1)};
    const float w[4] = {(1.f - fx) * (1.f - fy), fx * (1.f - fy), (1.f - fx) * fy, fx * fy};
    float a = 0.f, r = 0.f, g = 0.f, b = 0.f;
    for (int k = 0; k < 4; ++k) {
        // Weighting colour by alpha keeps the colour stored in clear pixels from bleeding into the
        // result; the division below brings the sum back to straight colour.
        const float wa = w[k] * p[k].a;
        a += wa;
        r += wa * p[k].r;
        g += wa * p[k].g;
        b += wa * p[k].b;
    }
    if (!(a > 0.f)) return {};
    return Rgba{r / a, g / a, b / a, a};
}

// The pixels of `clip` (a part of the triangle's bounds inside one tile) that the triangle
// covers, sampled from the source and written into `tile` (the floats of the tile whose
// top-left pixel is `origin`) where their alpha is above zero; whether any was.
bool fill_triangle(const Triangle& t, CachedTileReader& read, const Rect& clip, int32_t origin_x, int32_t origin_y,
                   float* tile) {
    // `clip` must lie inside the tile at the given origin, since the write index is not checked,
    // and the triangle must have passed draws(), since its area is the divisor.
    const float x1 = t.d[0].x, y1 = t.d[0].y, x2 = t.d[1].x, y2 = t.d[1].y, x3 = t.d[2].x, y3 = t.d[2].y;
    const float d = twice_area(t);
    const int64_t min_x = clip.x, max_x = int64_t(clip.x) + clip.width - 1;
    const int64_t min_y = clip.y, max_y = int64_t(clip.y) + clip.height - 1;
    bool wrote = false;
    for (int64_t y = min_y; y <= max_y; ++y) {
        for (int64_t x = min_x; x <= max_x; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // l1, l2 and l3 are the weights of the three corners at the pixel centre. Dividing by
            // the signed area makes them positive inside for either winding, so a folded mesh
            // still draws.
            const float l1 = ((x2 - px) * (y3 - py) - (x3 - px) * (y2 - py)) / d;
            const float l2 = ((x3 - px) * (y1 - py) - (x1 - px) * (y3 - py)) / d;
            const float l3 = 1.f - l1 - l2;
            // The small tolerance keeps rounding from leaving gaps along an edge shared by two
            // triangles. Both may then cover the pixel, and the one drawn later wins.
            if (l1 < -0.0001f || l2 < -0.0001f || l3 < -0.0001f) continue;
            const float sx = l1 * t.s[0].x + l2 * t.s[1].x + l3 * t.s[2].x;
            const float sy = l1 * t.s[0].y + l2 * t.s[1].y + l3 * t.s[2].y;
            const Rgba p = bilinear_premultiplied(read, sx, sy);
            // A clear sample writes nothing, so it cannot erase what an earlier triangle left in
            // this pixel.
            if (!(p.a > 0.f)) continue;
            float* out = tile + (size_t(y - origin_y) * kTileSize + size_t(x - origin_x)) * 4;
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
            out[3] = p.a;
            wrote = true;
        }
    }
    return wrote;
}

// The whole pixels a triangle's bounds cover (as fill_triangle walks them).
Rect triangle_bounds(const Triangle& t) {
    // Corners from x = 1.2 to 3.5 give min_x 1 and max_x 4, a width of 4. The width is worked out
    // in 64 bits and capped because the difference of two int32 values can exceed int32.
    const int32_t min_x = to_i32(std::floor(std::min({t.d[0].x, t.d[1].x, t.d[2].x})));
    const int32_t max_x = to_i32(std::ceil(std::max({t.d[0].x, t.d[1].x, t.d[2].x})));
    const int32_t min_y = to_i32(std::floor(std::min({t.d[0].y, t.d[1].y, t.d[2].y})));
    const int32_t max_y = to_i32(std::ceil(std::max({t.d[0].y, t.d[1].y, t.d[2].y})));
    return Rect{min_x, min_y, int32_t(std::min<int64_t>(int64_t(max_x) - min_x + 1, INT32_MAX)),
                int32_t(std::min<int64_t>(int64_t(max_y) - min_y + 1, INT32_MAX))};
}

}  // namespace

// A box at x = 10 with width 90 puts the columns at 10, 40, 70 and 100.
WarpMesh WarpMesh::identity(const Rect& box) {
    WarpMesh mesh;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            mesh.points[size_t(4 * r + c)] = MeshPoint{float(box.x) + float(c) * float(box.width) / 3.f,
                                                       float(box.y) + float(r) * float(box.height) / 3.f};
    return mesh;
}

Rgba sample_bilinear_premultiplied(const TileMap& source, float x, float y) {
    return bilinear_premultiplied([&](int32_t px, int32_t py) { return source.read_pixel(px, py); }, x, y);
}

// Exact comparison works because the reference points come from the same arithmetic in identity().
// A NaN coordinate equals nothing, so such a mesh counts as changed.
bool WarpMesh::is_identity_over(const Rect& box) const {
    const WarpMesh untouched = identity(box);
    for (size_t i = 0; i < points.size(); ++i)
        if (!(points[i].x == untouched.points[i].x && points[i].y == untouched.points[i].y)) return false;
    return true;
}

TileMap mesh_warp_raster(const TileMap& source, const Rect& box, const WarpMesh& mesh) {
    // The patch of an untouched mesh is the identity only up to float rounding; the
    // source itself is the exact answer.
    if (mesh.is_identity_over(box)) return source;
    std::vector<MeshPoint> grid(size_t(kGridSteps + 1) * (kGridSteps + 1));
    for (int i = 0; i <= kGridSteps; ++i) {
        const float v = float(i) / float(kGridSteps);
        for (int j = 0; j <= kGridSteps; ++j) {
            const float u = float(j) / float(kGridSteps);
            MeshPoint g;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) {
                    // The product of the row and column weights. At i = 0, j = 0 it is 1 for point
                    // 0 and 0 for the others, so that grid point is the control point itself.
                    const float w = bernstein(r, v) * bernstein(c, u);
                    g.x += w * mesh.points[size_t(4 * r + c)].x;
                    g.y += w * mesh.points[size_t(4 * r + c)].y;
                }
            grid[size_t(i) * (kGridSteps + 1) + size_t(j)] = g;
        }
    }
    auto gp = [&](int i, int j) { return grid[size_t(i) * (kGridSteps + 1) + size_t(j)]; };
    // 0.03125 is 1/32, the inverse of kGridSteps, and has to change together with it.
    auto sx = [&](int j) { return float(j) * float(box.width) * 0.03125f + float(box.x); };
    auto sy = [&](int i) { return float(i) * float(box.height) * 0.03125f + float(box.y); };

    std::vector<Triangle> triangles;
    triangles.reserve(size_t(kGridSteps) * kGridSteps * 2);
    for (int i = 0; i < kGridSteps; ++i)
        for (int j = 0; j < kGridSteps; ++j) {
            const MeshPoint s00{sx(j), sy(i)}, s10{sx(j + 1), sy(i)}, s11{sx(j + 1), sy(i + 1)}, s01{sx(j), sy(i + 1)};
            // The cell is split along the diagonal from (i, j) to (i + 1, j + 1), and the source
            // corners are listed in the same order as the destination ones.
            for (const Triangle& t : {Triangle{{gp(i, j), gp(i, j + 1), gp(i + 1, j + 1)}, {s00, s10, s11}},
                                      Triangle{{gp(i, j), gp(i + 1, j + 1), gp(i + 1, j)}, {s00, s11, s01}}})
                if (draws(t)) triangles.push_back(t);
        }
    std::vector<Rect> bounds;
    bounds.reserve(triangles.size());
    Rect all;
    for (const Triangle& t : triangles) {
        // bounds[n] belongs to triangles[n]; the fill below relies on the two lists running in
        // step.
        bounds.push_back(triangle_bounds(t));
        all = all.empty() ? bounds.back() : Rect::bounding(all, bounds.back());
    }
    // Each tile of the result is made on its own on the pool, from every triangle in
    // order, so a pixel two triangles cover keeps the later one's sample as before.
    std::vector<TileCoord> squares;
    if (!all.empty())
        for (int32_t ty = tile_of(all.y); ty <= tile_of(all.y + all.height - 1); ++ty)
            for (int32_t tx = tile_of(all.x); tx <= tile_of(all.x + all.width - 1); ++tx) squares.push_back({tx, ty});
    std::vector<ColorTileRef> made(squares.size());
    parallel_for_index(squares.size(), [&](size_t k) {
        const int32_t ox = squares[k].tx * kTileSize, oy = squares[k].ty * kTileSize;
        const Rect square{ox, oy, kTileSize, kTileSize};
        // The reader is made inside the task, so tasks running at the same time do not share one.
        CachedTileReader read(source);
        ColorTileRef tile;
        for (size_t n = 0; n < triangles.size(); ++n) {
            const Rect clip = Rect::intersection(square, bounds[n]);
            if (clip.empty()) continue;
            if (!tile) tile = make_zero_tile<kColorTileFloats>();
            // The slot is set only once a pixel has been written; a tile that was merely touched
            // by bounds stays null and is not put into the map.
            if (fill_triangle(triangles[n], read, clip, ox, oy, tile->floats())) made[k] = tile;
        }
    });
    TileMap out;
    for (size_t k = 0; k < squares.size(); ++k)
        if (made[k]) out.put_tile(squares[k].tx, squares[k].ty, std::move(made[k]));
    // Tiles that miss the box are shared with the source, not copied. They go in after the warped
    // tiles, even at a coordinate the warp has drawn into.
    for (const TileCoord& c : source.sorted_coords()) {
        const Rect square{c.tx * kTileSize, c.ty * kTileSize, kTileSize, kTileSize};
        if (Rect::intersection(square, box).empty()) out.put_tile(c.tx, c.ty, source.shared_tile(c.tx, c.ty));
    }
    out.prune_empty_tiles();
    return out;
}

}  // namespace orvane
