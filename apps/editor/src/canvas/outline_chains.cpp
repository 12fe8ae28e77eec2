#include "canvas/outline_chains.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane {
namespace {

// Signed coordinates as unsigned keys of the same order.
uint32_t ordered(int32_t v) { return uint32_t(v) ^ 0x80000000u; }
uint64_t key(GridPoint p) { return uint64_t(ordered(p.y)) << 32 | ordered(p.x); }

struct Piece {
    GridPoint a, b;
    bool horizontal() const { return a.y == b.y; }
};

// The runs as pieces from end to end. Maximal runs meet only at their ends (two runs of
// one line meeting would be one); where two corners of selected pixels touch, a
// horizontal and a vertical run cross, and a walk goes straight over.
std::vector<Piece> pieces_of(const std::vector<EdgeSegment>& segments) {
    std::vector<Piece> pieces;
    pieces.reserve(segments.size());
    for (const EdgeSegment& s : segments)
        if ((s.y0 == s.y1) != (s.x0 == s.x1)) pieces.push_back({{s.x0, s.y0}, {s.x1, s.y1}});  // not a point
    return pieces;
}

}  // namespace

std::vector<OutlineChain> chain_edge_segments(const std::vector<EdgeSegment>& segments) {
    const std::vector<Piece> pieces = pieces_of(segments);
    // Each piece under both its ends, by point.
    std::vector<std::pair<uint64_t, uint32_t>> ends;
    ends.reserve(pieces.size() * 2);
    for (size_t i = 0; i < pieces.size(); ++i) {
        ends.push_back({key(pieces[i].a), uint32_t(i)});
        ends.push_back({key(pieces[i].b), uint32_t(i)});
    }
    std::sort(ends.begin(), ends.end());
    std::vector<uint8_t> walked(pieces.size(), 0);
    const auto at_point = [&](uint64_t k) {
        return std::equal_range(ends.begin(), ends.end(), std::pair<uint64_t, uint32_t>{k, 0},
                                [](const auto& l, const auto& r) { return l.first < r.first; });
    };
    // The way on from a point: a piece not walked yet, a turn first.
    const auto way_on = [&](GridPoint at, const Piece& came) -> int64_t {
        int64_t straight = -1;
        const auto [lo, hi] = at_point(key(at));
        for (auto it = lo; it != hi; ++it) {
            if (walked[it->second]) continue;
            if (pieces[it->second].horizontal() != came.horizontal()) return it->second;
            if (straight < 0) straight = it->second;
        }
        return straight;
    };
    std::vector<OutlineChain> chains;
    const auto walk = [&](GridPoint start, size_t first) {
        OutlineChain chain;
        chain.points.push_back(start);
        GridPoint at = start;
        for (int64_t piece = int64_t(first); piece >= 0;) {
            const Piece& p = pieces[size_t(piece)];
            walked[size_t(piece)] = 1;
            const GridPoint next = p.a == at ? p.b : p.a;
            std::vector<GridPoint>& pts = chain.points;
            // Straight on along the same line: one run.
            if (pts.size() >= 2) {
                const GridPoint before = pts[pts.size() - 2];
                const bool same_line = (before.x == at.x && at.x == next.x) || (before.y == at.y && at.y == next.y);
                const bool onward = (int64_t(at.x) - before.x) * (int64_t(next.x) - at.x) +
                                        (int64_t(at.y) - before.y) * (int64_t(next.y) - at.y) >
                                    0;
                if (same_line && onward) pts.pop_back();
            }
            pts.push_back(next);
            at = next;
            piece = way_on(at, p);
        }
        chains.push_back(std::move(chain));
    };
    // Open chains first, from the ends the traced rectangle cut; then the loops.
    for (size_t i = 0; i < ends.size();) {
        size_t j = i;
        while (j < ends.size() && ends[j].first == ends[i].first) ++j;
        if ((j - i) % 2 == 1)
            for (size_t k = i; k < j; ++k)
                if (!walked[ends[k].second]) {
                    const Piece& p = pieces[ends[k].second];
                    walk(key(p.a) == ends[i].first ? p.a : p.b, ends[k].second);
                    break;
                }
        i = j;
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!walked[i]) walk(pieces[i].a, i);
    return chains;
}

namespace {

float cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

}  // namespace

// From each kept point, the run of points that may end one straight stroke: each within
// `tolerance` of the line from the kept point through it (the directions that pass within
// `tolerance` of every point so far narrow a wedge the next end must lie in), and none
// turning back by more than `tolerance` towards the kept point.
std::vector<ViewPoint> thin_polyline(const std::vector<ViewPoint>& points, float tolerance) {
    if (points.size() <= 2 || !(tolerance > 0.f)) return points;
    std::vector<ViewPoint> out{points.front()};
    size_t anchor = 0;
    while (anchor + 1 < points.size()) {
        const ViewPoint a = points[anchor];
        bool wedge = false, empty = false;
        float rx = 0.f, ry = 0.f, lx = 0.f, ly = 0.f, farthest = 0.f;
        size_t last = anchor + 1;
        for (size_t j = anchor + 1; j < points.size(); ++j) {
            const float vx = points[j].x - a.x, vy = points[j].y - a.y;
            const float d = std::sqrt(vx * vx + vy * vy);
            bool fits = d >= farthest - tolerance && !empty;
            if (fits && wedge && d > tolerance) fits = cross(rx, ry, vx, vy) >= 0.f && cross(vx, vy, lx, ly) >= 0.f;
            if (!fits) break;
            last = j;
            farthest = std::max(farthest, d);
            if (d <= tolerance) continue;
            // The two directions from the kept point that touch the circle of `tolerance`
            // round this one.
            const float s = tolerance / d, c = std::sqrt(std::max(0.f, 1.f - s * s));
            const float nlx = vx * c - vy * s, nly = vx * s + vy * c;
            const float nrx = vx * c + vy * s, nry = vy * c - vx * s;
            if (!wedge) {
                rx = nrx, ry = nry, lx = nlx, ly = nly;
                wedge = true;
                continue;
            }
            if (cross(rx, ry, nrx, nry) > 0.f) rx = nrx, ry = nry;
            if (cross(nlx, nly, lx, ly) > 0.f) lx = nlx, ly = nly;
            empty = cross(rx, ry, lx, ly) < 0.f;
        }
        out.push_back(points[last]);
        anchor = last;
    }
    return out;
}

}  // namespace orvane
