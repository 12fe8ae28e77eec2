/*
 * Fills closed rings by counting edge crossings on four sample lines per pixel row, and strokes
 * paths by measuring how far pixels lie from each segment. A filled path is first flattened into
 * rings, rings of fewer than 3 points are dropped, and the rest go together to
 * rasterize_polygon_mask, which works on the pool one tile row at a time. Each of those bands owns
 * its buffer and crossing list, so the workers write nothing in common. Stroking is separate and
 * serial, because every pixel is compared with what earlier segments left in the result.
 */
#include "selection/polygon_mask.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>

#include "base/parallel.h"
#include "pixels/tile_region_ops.h"
#include "selection/mask_reads.h"
#include "selection/path_geometry.h"

namespace orvane {
namespace {

// Held as doubles because a float cannot represent 2147483647 and would round the upper bound up
// to 2147483648, past the int32 range.
constexpr double kI32Min = double(std::numeric_limits<int32_t>::min());
constexpr double kI32Max = double(std::numeric_limits<int32_t>::max());

// Saturating conversion of an already integral value (NaN gives 0).
int64_t sat_i32(double v) { return std::isnan(v) ? 0 : int64_t(std::clamp(v, kI32Min, kI32Max)); }

// `dir` is +1 where the edge runs down the screen through the sample line and -1 where it runs up.
struct Crossing {
    float x;
    int dir;
};

// The limit grown by the margin, as an int64 box [x0, x1) × [y0, y1).
struct Box {
    int64_t x0, y0, x1, y1;
};

// The sides are widened to int64 before the margin is taken off, so a limit close to the lowest
// int32 does not wrap round.
Box grown_limit(const Rect& limit) {
    return Box{int64_t(limit.x) - kRasterMargin, int64_t(limit.y) - kRasterMargin,
               limit.right() + kRasterMargin, limit.bottom() + kRasterMargin};
}

// Adds one sub-scanline's spans to a buffer row of `width` columns starting at document
// column x0. Span ends are measured from x0, the clipped raster's left edge, so that an
// outline reaching far beyond the document keeps its precision there.
void add_sample_line(std::span<const Ring> rings, float ys, int64_t x0, int64_t width, float* row,
                     std::vector<Crossing>& crossings) {
    crossings.clear();
    for (const Ring& ring : rings) {
        const size_t n = ring.size();
        for (size_t k = 0; k < n; ++k) {
            const Point2f a = ring[k], b = ring[(k + 1) % n];
            // The test is half-open: a vertex exactly on the sample line counts as above it, so
            // two edges meeting there yield one crossing in passing and none or two at a tip. It
            // also drops horizontal edges, which keeps b.y - a.y below from being 0.
            const bool a_on = a.y <= ys, b_on = b.y <= ys;
            if (a_on == b_on) continue;
            const float x = a.x + (b.x - a.x) * ((ys - a.y) / (b.y - a.y));
            crossings.push_back(Crossing{x, a_on ? 1 : -1});
        }
    }
    // strong_order places NaN too, so the comparison stays a valid ordering for the sort even when
    // a crossing's x is not a number.
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const Crossing& l, const Crossing& r) { return std::strong_order(l.x, r.x) < 0; });
    const float fx0 = float(x0);
    int winding = 0;
    float open = 0.f;
    for (const Crossing& c : crossings) {
        // A span opens when the count leaves 0 and closes when it returns to 0, so crossings in
        // between, from overlapping or nested rings of one direction, do not split it. Directions
        // +1 +1 -1 -1 give one span, while an opposed inner ring, +1 -1 +1 -1, leaves a hole.
        if (winding == 0) open = c.x;
        winding += c.dir;
        if (winding != 0) continue;
        const float a = open - fx0, b = c.x - fx0;
        const int64_t first = std::max<int64_t>(0, sat_i32(std::floor(double(a))));
        const int64_t end = std::min<int64_t>(width, sat_i32(std::ceil(double(b))));
        for (int64_t col = first; col < end; ++col) {
            // Coverage across a column is exact, and each of the four sample lines adds a quarter
            // of it. A span from 2.25 to 4.5 covers columns 2, 3 and 4 by 0.75, 1 and 0.5.
            const float cov = std::clamp(std::min(b, float(col + 1)) - std::max(a, float(col)), 0.f, 1.f);
            row[col] += cov * 0.25f;
        }
    }
}

}  // namespace

MaskTiles rasterize_polygon_mask(std::span<const Ring> rings, const Rect& limit) {
    float min_x = std::numeric_limits<float>::infinity(), min_y = min_x;
    float max_x = -min_x, max_y = -min_x;
    for (const Ring& ring : rings)
        for (const Point2f& p : ring) {
            if (!std::isnan(p.x)) min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
            if (!std::isnan(p.y)) min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
        }
    // With no usable coordinate on an axis the minimum is still +infinity and the maximum
    // -infinity, so this also catches empty input.
    if (!(min_x <= max_x) || !(min_y <= max_y)) return MaskTiles{};
    // The extra 1 keeps the box at least one pixel wide when all points share a whole-number x: 2
    // … 2 becomes columns [2, 3).
    const int64_t x0 = sat_i32(std::floor(double(min_x))), x1 = sat_i32(std::ceil(double(max_x))) + 1;
    const int64_t y0 = sat_i32(std::floor(double(min_y))), y1 = sat_i32(std::ceil(double(max_y))) + 1;
    const Box clip = grown_limit(limit);
    const int64_t cx0 = std::max(x0, clip.x0), cx1 = std::min(x1, clip.x1);
    const int64_t cy0 = std::max(y0, clip.y0), cy1 = std::min(y1, clip.y1);
    if (cx1 <= cx0 || cy1 <= cy0) return MaskTiles{};
    const Rect area{int32_t(cx0), int32_t(cy0), int32_t(cx1 - cx0), int32_t(cy1 - cy0)};

    // One band per tile row, each rasterised into its own buffer on the pool.
    const int32_t band0 = tile_of(area.y), band1 = tile_of(int32_t(area.bottom() - 1));
    const size_t w = size_t(area.width);
    auto bands = parallel_collect(size_t(band1 - band0 + 1), [&](size_t i) {
        const int64_t top = std::max<int64_t>(area.y, int64_t(band0 + int32_t(i)) * kTileSize);
        // Masking off the low bits finds the start of the tile row, for negative rows too, and
        // relies on kTileSize being a power of two. Were it 256, a top of -10 would give -10 - 246
        // + 256 = 0.
        const int64_t bottom = std::min<int64_t>(area.bottom(), top - (top & (kTileSize - 1)) + kTileSize);
        const Rect band{area.x, int32_t(top), area.width, int32_t(bottom - top)};
        std::vector<float> buf(w * size_t(band.height), 0.f);
        std::vector<Crossing> crossings;
        for (int64_t y = top; y < bottom; ++y) {
            float* row = buf.data() + size_t(y - top) * w;
            for (int s = 0; s < 4; ++s) {
                const float ys = float(y) + (float(s) + 0.5f) * 0.25f;
                add_sample_line(rings, ys, cx0, cx1 - cx0, row, crossings);
            }
        }
        // Summing rounded float coverages can end slightly above 1.
        for (float& v : buf) v = std::min(v, 1.f);
        return mask_from_buffer(band, buf);
    });
    // The bands are cut at tile-row edges, so no two of them hold values for the same tile and
    // nothing has to be merged.
    MaskTiles out;
    for (const MaskTiles& band : bands)
        for (const TileCoord& c : band.sorted_coords()) out.put_tile(c.tx, c.ty, band.shared_tile(c.tx, c.ty));
    return out;
}

MaskTiles polygon_selection_mask(std::span<const Point2f> points, const Rect& limit) {
    if (points.size() < 3) return MaskTiles{};
    const Ring ring(points.begin(), points.end());
    return rasterize_polygon_mask(std::span<const Ring>(&ring, 1), limit);
}

MaskTiles polygon_rings_mask(std::span<const Ring> rings, const Rect& limit) {
    std::vector<Ring> kept;
    for (const Ring& r : rings)
        if (r.size() >= 3) kept.push_back(r);
    if (kept.empty()) return MaskTiles{};
    return rasterize_polygon_mask(kept, limit);
}

// Open sub-paths are filled too, as a ring joins its last point to its first. The repeated end
// point of a closed one only adds an edge of no length, which crosses no sample line.
MaskTiles path_fill_mask(const VecPath& path, const Rect& limit) {
    std::vector<Ring> rings;
    for (const SubPath& sp : path.subpaths) rings.push_back(flatten_subpath(sp));
    return polygon_rings_mask(rings, limit);
}

MaskTiles stroke_path_mask(const VecPath& path, float width, const Rect& limit) {
    MaskTiles out;
    const float half = std::max(width * 0.5f, 0.5f);
    const Box clip = grown_limit(limit);
    for (const SubPath& sp : path.subpaths) {
        const Polyline pts = flatten_subpath(sp);
        if (pts.size() < 2) continue;
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            const float x0 = pts[k].x, y0 = pts[k].y, x1 = pts[k + 1].x, y1 = pts[k + 1].y;
            // The box reaches half + 1 from the segment, a little beyond the half + 0.5 at which
            // coverage falls to 0.
            const int64_t bx0 = std::max(clip.x0, sat_i32(std::floor(double(std::min(x0, x1) - half - 1.f))));
            const int64_t bx1 = std::min(clip.x1, sat_i32(std::ceil(double(std::max(x0, x1) + half + 1.f))));
            const int64_t by0 = std::max(clip.y0, sat_i32(std::floor(double(std::min(y0, y1) - half - 1.f))));
            const int64_t by1 = std::min(clip.y1, sat_i32(std::ceil(double(std::max(y0, y1) + half + 1.f))));
            if (bx1 <= bx0 || by1 <= by0) continue;
            const float dx = x1 - x0, dy = y1 - y0;
            // The floor avoids dividing by 0 for a segment of no length, which then paints a round
            // dot.
            const float l2 = std::max(dx * dx + dy * dy, 0.000001f);
            for (int64_t py = by0; py < by1; ++py)
                for (int64_t px = bx0; px < bx1; ++px) {
                    const float cx = float(px) + 0.5f, cy = float(py) + 0.5f;
                    const float t = std::clamp(((cx - x0) * dx + (cy - y0) * dy) / l2, 0.f, 1.f);
                    const float d = std::hypot(cx - x0 - dx * t, cy - y0 - dy * t);
                    // Coverage falls from 1 to 0 over one pixel around the band's edge: with a
                    // width of 4, distances of 1.5, 2 and 2.5 give 1, 0.5 and 0.
                    const float cov = std::clamp(half - d + 0.5f, 0.f, 1.f);
                    if (cov > out.read_value(int32_t(px), int32_t(py))) out.write_value(int32_t(px), int32_t(py), cov);
                }
        }
    }
    return out;
}

}  // namespace orvane
