#include "pixels/mesh_warp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numeric.h"

namespace orvane {
namespace {

constexpr int kGridSteps = 32;

float bernstein(int k, float t) {
    const float s = 1.f - t;
    switch (k) {
        case 0: return s * s * s;
        case 1: return 3.f * t * s * s;
        case 2: return 3.f * t * t * s;
        default: return t * t * t;
    }
}

struct Triangle {
    MeshPoint d[3];
    MeshPoint s[3];
};

void fill_triangle(const Triangle& t, const TileMap& source, TileMap& out) {
    const float x1 = t.d[0].x, y1 = t.d[0].y, x2 = t.d[1].x, y2 = t.d[1].y, x3 = t.d[2].x, y3 = t.d[2].y;
    const float d = (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1);
    if (!(std::fabs(d) >= 1e-6f)) return;
    const int32_t min_x = to_i32(std::floor(std::min({x1, x2, x3})));
    const int32_t max_x = to_i32(std::ceil(std::max({x1, x2, x3})));
    const int32_t min_y = to_i32(std::floor(std::min({y1, y2, y3})));
    const int32_t max_y = to_i32(std::ceil(std::max({y1, y2, y3})));
    for (int64_t y = min_y; y <= max_y; ++y) {
        for (int64_t x = min_x; x <= max_x; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float l1 = ((x2 - px) * (y3 - py) - (x3 - px) * (y2 - py)) / d;
            const float l2 = ((x3 - px) * (y1 - py) - (x1 - px) * (y3 - py)) / d;
            const float l3 = 1.f - l1 - l2;
            if (l1 < -0.0001f || l2 < -0.0001f || l3 < -0.0001f) continue;
            const float sx = l1 * t.s[0].x + l2 * t.s[1].x + l3 * t.s[2].x;
            const float sy = l1 * t.s[0].y + l2 * t.s[1].y + l3 * t.s[2].y;
            const Rgba p = sample_bilinear_premultiplied(source, sx, sy);
            if (p.a > 0.f) out.write_pixel(int32_t(x), int32_t(y), p);
        }
    }
}

}  // namespace

WarpMesh WarpMesh::identity(const Rect& box) {
    WarpMesh mesh;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            mesh.points[size_t(4 * r + c)] = MeshPoint{float(box.x) + float(c) * float(box.width) / 3.f,
                                                       float(box.y) + float(r) * float(box.height) / 3.f};
    return mesh;
}

Rgba sample_bilinear_premultiplied(const TileMap& source, float x, float y) {
    const float xs = x - 0.5f, ys = y - 0.5f;
    const int32_t i = to_i32(std::floor(xs)), j = to_i32(std::floor(ys));
    const float fx = xs - float(i), fy = ys - float(j);
    const Rgba p[4] = {source.read_pixel(i, j), source.read_pixel(i + 1, j), source.read_pixel(i, j + 1),
                       source.read_pixel(i + 1, j + 1)};
    const float w[4] = {(1.f - fx) * (1.f - fy), fx * (1.f - fy), (1.f - fx) * fy, fx * fy};
    float a = 0.f, r = 0.f, g = 0.f, b = 0.f;
    for (int k = 0; k < 4; ++k) {
        const float wa = w[k] * p[k].a;
        a += wa;
        r += wa * p[k].r;
        g += wa * p[k].g;
        b += wa * p[k].b;
    }
    if (!(a > 0.f)) return {};
    return Rgba{r / a, g / a, b / a, a};
}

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
                    const float w = bernstein(r, v) * bernstein(c, u);
                    g.x += w * mesh.points[size_t(4 * r + c)].x;
                    g.y += w * mesh.points[size_t(4 * r + c)].y;
                }
            grid[size_t(i) * (kGridSteps + 1) + size_t(j)] = g;
        }
    }
    auto gp = [&](int i, int j) { return grid[size_t(i) * (kGridSteps + 1) + size_t(j)]; };
    auto sx = [&](int j) { return float(j) * float(box.width) * 0.03125f + float(box.x); };
    auto sy = [&](int i) { return float(i) * float(box.height) * 0.03125f + float(box.y); };

    TileMap out;
    for (int i = 0; i < kGridSteps; ++i)
        for (int j = 0; j < kGridSteps; ++j) {
            const MeshPoint s00{sx(j), sy(i)}, s10{sx(j + 1), sy(i)}, s11{sx(j + 1), sy(i + 1)}, s01{sx(j), sy(i + 1)};
            fill_triangle(Triangle{{gp(i, j), gp(i, j + 1), gp(i + 1, j + 1)}, {s00, s10, s11}}, source, out);
            fill_triangle(Triangle{{gp(i, j), gp(i + 1, j + 1), gp(i + 1, j)}, {s00, s11, s01}}, source, out);
        }
    for (const TileCoord& c : source.sorted_coords()) {
        const Rect square{c.tx * kTileSize, c.ty * kTileSize, kTileSize, kTileSize};
        if (Rect::intersection(square, box).empty()) out.put_tile(c.tx, c.ty, source.shared_tile(c.tx, c.ty));
    }
    out.prune_empty_tiles();
    return out;
}

}  // namespace orvane
