/*
 * Converts curves to point lists, traces masks into pixel-edge loops, and thins point lists.
 * Tracing treats a value of at least 0.5 as inside and yields loops that do not repeat their start
 * point. The simplifier keeps the first and last point it is given, so a caller has to cut and
 * close a loop itself before thinning it.
 */
#include "selection/path_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "pixels/tile_map_bounds.h"

namespace orvane {
namespace {

bool same_point(const Point2f& a, const Point2f& b) { return a.x == b.x && a.y == b.y; }

float length(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

// `out` must already end with a.p: only the points after it are added, so joined segments do not
// repeat their common anchor.
void add_segment(const Anchor& a, const Anchor& b, Polyline& out) {
    const Point2f p0 = a.p, p1 = a.o, p2 = b.i, p3 = b.p;
    if (same_point(p1, p0) && same_point(p2, p3)) {
        out.push_back(p3);
        return;
    }
    // The curve's length is estimated as the chord plus both handles, and it gets about one piece
    // per 4 units, between 4 and 200. A chord of 60 with two handles of 20 gives 100 and so 25
    // pieces; a length of 10 gives 3, raised to 4.
    const float l = length(p3.x - p0.x, p3.y - p0.y) + length(p1.x - p0.x, p1.y - p0.y) +
                    length(p2.x - p3.x, p2.y - p3.y);
    const int n = int(std::clamp(std::ceil(std::max(l, 1.f) * 0.25f), 4.f, 200.f));
    for (int k = 1; k <= n; ++k) {
        // t is exactly 1 at k = n, so the last point falls on the end anchor without rounding
        // drift.
        const float t = float(k) / float(n), u = 1.f - t;
        const float w0 = u * u * u, w1 = 3.f * u * u * t, w2 = 3.f * u * t * t, w3 = t * t * t;
        out.push_back(Point2f{w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x,
                              w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y});
    }
}

// Directed pixel-edge graph of trace_mask_outlines: corners in (y, x) order, each with
// the end corners of the edges that start there, in the order they were recorded.
struct Corner {
    int32_t x, y;
    friend bool operator<(const Corner& a, const Corner& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }
    friend bool operator==(const Corner&, const Corner&) = default;
};

}  // namespace

Polyline flatten_subpath(const SubPath& subpath) {
    Polyline out;
    const auto& an = subpath.anchors;
    if (an.empty()) return out;
    out.push_back(an[0].p);
    for (size_t j = 0; j + 1 < an.size(); ++j) add_segment(an[j], an[j + 1], out);
    if (subpath.closed) add_segment(an.back(), an[0], out);
    return out;
}

std::vector<Polyline> trace_mask_outlines(const MaskTiles& mask, const Rect& rect) {
    std::vector<Polyline> outlines;
    const std::optional<Rect> bounds = tile_map_bounds(mask);
    if (!bounds) return outlines;
    const Rect region = Rect::intersection(*bounds, rect);
    if (region.empty()) return outlines;
    auto inside = [&](int64_t x, int64_t y) {
        // Pixels beyond the region count as outside, so a selection cut by `rect` gets edges along
        // the cut and its outline still closes.
        if (x < region.x || y < region.y || x >= region.right() || y >= region.bottom()) return false;
        const float* t = mask.tile(tile_of(int32_t(x)), tile_of(int32_t(y)));
        return t && t[size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(int32_t(x)))] >= 0.5f;
    };
    std::map<Corner, std::vector<Corner>> edges;
    for (int64_t y = region.y; y < region.bottom(); ++y)
        for (int64_t x = region.x; x < region.right(); ++x) {
            if (!inside(x, y)) continue;
            const int32_t x0 = int32_t(x), y0 = int32_t(y), x1 = int32_t(x + 1), y1 = int32_t(y + 1);
            // Each side facing an unselected pixel becomes a directed edge with the selected pixel
            // on its right, y pointing down. A lone pixel at (3, 5) gives (3, 5) → (4, 5) → (4, 6)
            // → (3, 6) → (3, 5).
            if (!inside(x, y - 1)) edges[{x0, y0}].push_back({x1, y0});
            if (!inside(x + 1, y)) edges[{x1, y0}].push_back({x1, y1});
            if (!inside(x, y + 1)) edges[{x1, y1}].push_back({x0, y1});
            if (!inside(x - 1, y)) edges[{x0, y1}].push_back({x0, y0});
        }
    // Every corner has as many edges arriving as leaving, so a walk gets back to its start. Used
    // edges are erased, which ends the loop and leaves holes and separate shapes for later rounds.
    while (!edges.empty()) {
        const Corner start = edges.begin()->first;
        Polyline line{Point2f{float(start.x), float(start.y)}};
        Corner current = start;
        for (;;) {
            auto it = edges.find(current);
            if (it == edges.end()) break;
            // A corner where two pixels touch diagonally has two outgoing edges, and the one
            // recorded last is taken. Pixels (0, 0) and (1, 1) thus come out as one outline that
            // passes (1, 1) twice.
            const Corner next = it->second.back();
            it->second.pop_back();
            if (it->second.empty()) edges.erase(it);
            if (next == start) break;
            line.push_back(Point2f{float(next.x), float(next.y)});
            current = next;
        }
        if (line.size() > 2) outlines.push_back(std::move(line));
    }
    return outlines;
}

void simplify_polyline_rdp(std::span<const Point2f> points, float tolerance, Polyline& out) {
    for (;;) {
        const Point2f a = points.front(), b = points.back();
        // `points` must not be empty. If both ends coincide, every distance below is 0 and the
        // inner points vanish, which is why a ring has to be cut before it comes here.
        const float den = std::max(std::hypot(b.x - a.x, b.y - a.y), 1e-6f);
        size_t split = 0;
        float dmax = 0.f;
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            const Point2f p = points[i];
            const float d = std::fabs((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) / den;
            if (d > dmax) {
                dmax = d;
                split = i;
            }
        }
        // A point exactly at the tolerance is dropped; only a larger distance splits the line.
        if (split == 0 || !(tolerance < dmax)) {
            out.push_back(a);
            out.push_back(b);
            return;
        }
        // The left part recurses and the right part continues in the loop. Both emit the split
        // point, so the left copy is popped. For (0, 0), (2, 3), (4, 0) and tolerance 1 the middle
        // point is 3 away, and all three points remain.
        simplify_polyline_rdp(points.subspan(0, split + 1), tolerance, out);
        out.pop_back();
        points = points.subspan(split);
    }
}

Polyline simplify_polyline(std::span<const Point2f> points, float tolerance) {
    // Up to three points come back unchanged, duplicates included; this also keeps empty input
    // away from the recursion.
    if (points.size() <= 3) return Polyline(points.begin(), points.end());
    Polyline raw;
    simplify_polyline_rdp(points, tolerance, raw);
    Polyline out;
    for (const Point2f& p : raw)
        if (out.empty() || !same_point(out.back(), p)) out.push_back(p);
    return out;
}

std::weak_ordering cmp_distance_from_first(std::span<const Point2f> line, size_t a, size_t b) {
    auto dist = [&](size_t i) { return std::hypot(line[i].x - line[0].x, line[i].y - line[0].y); };
    // strong_order ranks NaN distances too, so the comparison stays consistent for any
    // coordinates. `line` must not be empty, and both indices must lie inside it.
    const std::strong_ordering o = std::strong_order(dist(a), dist(b));
    return o == 0 ? std::weak_ordering::equivalent : o < 0 ? std::weak_ordering::less : std::weak_ordering::greater;
}

}  // namespace orvane
