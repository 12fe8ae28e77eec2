#include "canvas/outline_chains.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane {
namespace {

// Signed coordinates as unsigned keys of the same order.
uint32_t ordered(int32_t v) { return uint32_t(v) ^ 0x80000000u; }
uint64_t key(int32_t major, int32_t minor) { return uint64_t(ordered(major)) << 32 | ordered(minor); }
uint64_t key(GridPoint p) { return key(p.y, p.x); }

struct Piece {
    GridPoint a, b;
    bool horizontal() const { return a.y == b.y; }
};

// The runs cut wherever a run across them ends inside them (two corners of selected
// pixels touching), so that pieces meet at their ends only.
std::vector<Piece> cut_runs(const std::vector<EdgeSegment>& segments) {
    std::vector<uint64_t> across_rows, across_columns;  // vertical runs' ends by (y, x), horizontal ones' by (x, y)
    for (const EdgeSegment& s : segments) {
        if (s.y0 == s.y1 && s.x0 != s.x1) {
            across_columns.push_back(key(s.x0, s.y0));
            across_columns.push_back(key(s.x1, s.y1));
        } else if (s.x0 == s.x1 && s.y0 != s.y1) {
            across_rows.push_back(key(s.y0, s.x0));
            across_rows.push_back(key(s.y1, s.x1));
        }
    }
    for (std::vector<uint64_t>* ends : {&across_rows, &across_columns}) {
        std::sort(ends->begin(), ends->end());
        ends->erase(std::unique(ends->begin(), ends->end()), ends->end());
    }
    std::vector<Piece> pieces;
    pieces.reserve(segments.size() + segments.size() / 8);
    for (const EdgeSegment& s : segments) {
        const bool horizontal = s.y0 == s.y1;
        if (horizontal == (s.x0 == s.x1)) continue;  // a point, or not on the grid's lines
        const int32_t line = horizontal ? s.y0 : s.x0;
        int32_t from = horizontal ? std::min(s.x0, s.x1) : std::min(s.y0, s.y1);
        const int32_t to = horizontal ? std::max(s.x0, s.x1) : std::max(s.y0, s.y1);
        const std::vector<uint64_t>& ends = horizontal ? across_rows : across_columns;
        const auto point = [&](int32_t along) { return horizontal ? GridPoint{along, line} : GridPoint{line, along}; };
        auto cut = std::upper_bound(ends.begin(), ends.end(), key(line, from));
        for (; cut != ends.end() && *cut < key(line, to); ++cut) {
            const int32_t at = int32_t(uint32_t(*cut) ^ 0x80000000u);
            pieces.push_back({point(from), point(at)});
            from = at;
        }
        pieces.push_back({point(from), point(to)});
    }
    return pieces;
}

}  // namespace

std::vector<OutlineChain> chain_edge_segments(const std::vector<EdgeSegment>& segments) {
    const std::vector<Piece> pieces = cut_runs(segments);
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
    // The way on from a point: a turn before going straight on, so that a walk never
    // crosses itself where two corners touch.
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
