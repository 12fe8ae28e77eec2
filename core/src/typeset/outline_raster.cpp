/*
 * Turns glyph outlines into pixel coverage in two stages. walk_outline maps each contour's points,
 * works out which lines, quadratics and cubics they describe and hands these to a sink;
 * draw_outline supplies a sink that forwards them to a CoverageRaster. There quad and cubic cut
 * themselves into chords, so everything ends in line, which adds signed changes to the shared
 * area_ buffer. coverage sums that buffer without altering it, so it is called once the contours
 * that belong together are drawn.
 */
#include "typeset/outline_raster.h"

#include <algorithm>
#include <cmath>

namespace orvane {

// Two spare cells, because an edge at the right border of the last row writes to index width ×
// height and the one after it.
CoverageRaster::CoverageRaster(uint32_t width, uint32_t height)
    : w_(width), h_(height), area_(size_t(width) * height + 2, 0.f) {}

void CoverageRaster::line(float x0, float y0, float x1, float y1) {
    // A horizontal edge changes no row's area, and it would divide by zero in the slope below.
    if (y0 == y1 || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    float dir = 1.f;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1.f;
    }
    const float W = float(w_);
    const float dxdy = (x1 - x0) / (y1 - y0);
    float x = x0;
    // Moves x to where the edge enters row 0: from (2, -4) to (6, 4) the slope is 0.5, so x
    // becomes 2 + 4 × 0.5 = 4.
    if (y0 < 0.f) x -= y0 * dxdy;
    const int64_t row_end = std::min<int64_t>(h_, int64_t(std::ceil(y1)));
    const size_t limit = area_.size();
    // Column W of a row is column 0 of the next. A closed contour's contributions to one row
    // cancel, so the running sum is back at zero there and nothing leaks into the next row.
    const auto add = [&](int64_t at, float v) {
        if (at >= 0 && size_t(at) < limit) area_[size_t(at)] += v;
    };
    for (int64_t y = std::max<int64_t>(0, int64_t(y0)); y < row_end; ++y) {
        const int64_t row = y * int64_t(w_);
        const float dy = std::min(float(y + 1), y1) - std::max(float(y), y0);
        const float xnext = x + dxdy * dy;
        // The signed height of the edge within this row; edges running up and down cancel, which
        // is what ends the ink on the far side of a shape.
        const float d = dy * dir;
        // Clamped to the row so that no area falls outside the grid's columns.
        const float xa = std::clamp(std::min(x, xnext), 0.f, W);
        const float xb = std::clamp(std::max(x, xnext), 0.f, W);
        const float xa_floor = std::floor(xa);
        const int64_t xai = int64_t(xa_floor);
        const int64_t xbi = int64_t(std::ceil(xb));
        if (xbi <= xai + 1) {
            // The edge stays in one pixel column, so its mean x splits d between two cells. A
            // full-height edge at x = 2.25 adds 0.75 to cell 2 and 0.25 to cell 3, and the running
            // sum reads 0.75, then 1.
            const float xmf = 0.5f * (std::clamp(x, 0.f, W) + std::clamp(xnext, 0.f, W)) - xa_floor;
            add(row + xai, d - d * xmf);
            add(row + xai + 1, d * xmf);
        } else {
            // The edge crosses several columns: s is the share of the row it gains per column, a0
            // the triangle in the first column, am the remainder due after the last. From x = 0.5
            // to 2.5 over a full row the cells get 0.0625, 0.4375, 0.4375 and 0.0625, which add up
            // to 1.
            const float s = 1.f / (xb - xa);
            const float xaf = xa - xa_floor;
            const float a0 = 0.5f * s * (1.f - xaf) * (1.f - xaf);
            const float xbf = xb - float(xbi) + 1.f;
            const float am = 0.5f * s * xbf * xbf;
            add(row + xai, d * a0);
            if (xbi == xai + 2) {
                add(row + xai + 1, d * (1.f - a0 - am));
            } else {
                const float a1 = s * (1.5f - xaf);
                add(row + xai + 1, d * (a1 - a0));
                for (int64_t xi = xai + 2; xi < xbi - 1; ++xi) add(row + xi, d * s);
                const float a2 = a1 + float(xbi - xai - 3) * s;
                add(row + xbi - 1, d * (1.f - a2 - am));
            }
            add(row + xbi, d * am);
        }
        x = xnext;
    }
}

namespace {
// Lines per curve from its bend: enough that the chords stay within a tenth of a pixel.
uint32_t curve_steps(float deviation) {
    // Grows with the square root of the deviation: 0 gives one line, 12 gives floor(4.56) + 1 = 5,
    // and the clamp stops at 65.
    const float n = std::floor(std::sqrt(std::sqrt(3.f * deviation * deviation)));
    return uint32_t(std::clamp(n, 0.f, 64.f)) + 1;
}
}  // namespace

void CoverageRaster::quad(float x0, float y0, float x1, float y1, float x2, float y2) {
    const float dx = x0 - 2.f * x1 + x2, dy = y0 - 2.f * y1 + y2;
    // The second difference of the three points is zero when the control lies midway between the
    // ends, and one line is then enough.
    const uint32_t n = curve_steps(std::sqrt(dx * dx + dy * dy));
    float px = x0, py = y0;
    for (uint32_t i = 1; i <= n; ++i) {
        // At i = n, t is exactly 1 and u is 0, so the last chord ends on the curve's own end point
        // and the contour stays closed.
        const float t = float(i) / float(n), u = 1.f - t;
        const float nx = u * u * x0 + 2.f * u * t * x1 + t * t * x2;
        const float ny = u * u * y0 + 2.f * u * t * y1 + t * t * y2;
        line(px, py, nx, ny);
        px = nx;
        py = ny;
    }
}

void CoverageRaster::cubic(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    const float ax = x0 - 2.f * x1 + x2, ay = y0 - 2.f * y1 + y2;
    const float bx = x1 - 2.f * x2 + x3, by = y1 - 2.f * y2 + y3;
    // The larger of the two bends decides, so a curve that is straight at one end and sharp at the
    // other still gets enough lines.
    const uint32_t n = curve_steps(std::max(std::sqrt(ax * ax + ay * ay), std::sqrt(bx * bx + by * by)) * 1.5f);
    float px = x0, py = y0;
    for (uint32_t i = 1; i <= n; ++i) {
        const float t = float(i) / float(n), u = 1.f - t;
        const float nx = u * u * u * x0 + 3.f * u * u * t * x1 + 3.f * u * t * t * x2 + t * t * t * x3;
        const float ny = u * u * u * y0 + 3.f * u * u * t * y1 + 3.f * u * t * t * y2 + t * t * t * y3;
        line(px, py, nx, ny);
        px = nx;
        py = ny;
    }
}

std::vector<float> CoverageRaster::coverage() const {
    std::vector<float> out(size_t(w_) * h_);
    float sum = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        sum += area_[i];
        // The magnitude makes the winding direction irrelevant. Contours wound alike may sum to 2
        // and are capped at 1, while an inner contour wound the other way cancels to 0 and leaves
        // a hole.
        out[i] = std::min(std::fabs(sum), 1.f);
    }
    return out;
}

void walk_outline(const GlyphOutline& outline, const std::function<void(float, float, float&, float&)>& map,
                  const OutlineSink& sink) {
    using Tag = GlyphOutline::Tag;
    uint32_t first = 0;
    for (const uint32_t last : outline.contour_ends) {
        // Contour ends are inclusive and must rise; the first bad one ends the walk, with the
        // contours before it already handed out. Only xs is checked, so ys and tags must be as
        // long.
        if (last < first || last >= outline.xs.size()) break;
        const uint32_t n = last - first + 1;
        struct P {
            float x, y;
            Tag tag;
        };
        std::vector<P> pts;
        pts.reserve(n);
        for (uint32_t i = first; i <= last; ++i) {
            P p{0.f, 0.f, outline.tags[i]};
            map(outline.xs[i], outline.ys[i], p.x, p.y);
            pts.push_back(p);
        }
        first = last + 1;
        // Start on an on-curve point: the first, else the last, else the midpoint of the
        // first and last conic controls; then every other point in order and back.
        std::vector<P> sequence;
        P origin = pts[0];
        if (pts[0].tag == Tag::On) {
            sequence.assign(pts.begin() + 1, pts.end());
        } else if (pts[n - 1].tag == Tag::On) {
            origin = pts[n - 1];
            sequence.assign(pts.begin(), pts.end() - 1);
        } else {
            origin = P{0.5f * (pts[0].x + pts[n - 1].x), 0.5f * (pts[0].y + pts[n - 1].y), Tag::On};
            // Neither end is the origin here, so both controls stay in the sequence.
            sequence = pts;
        }
        P cur = origin;
        std::vector<P> pending;  // controls since the last on-curve point
        // Emits the segment from cur to `on`, its kind chosen by the waiting controls, then makes
        // `on` the new start.
        const auto flush_to = [&](const P& on) {
            if (pending.empty()) {
                sink.line(cur.x, cur.y, on.x, on.y);
            } else if (pending[0].tag == Tag::Cubic && pending.size() >= 2) {
                sink.cubic(cur.x, cur.y, pending[0].x, pending[0].y, pending[1].x, pending[1].y, on.x, on.y);
            } else {
                sink.quad(cur.x, cur.y, pending[0].x, pending[0].y, on.x, on.y);
            }
            pending.clear();
            cur = on;
        };
        for (const P& p : sequence) {
            if (p.tag == Tag::On) {
                flush_to(p);
            } else if (p.tag == Tag::Conic) {
                // Two conic controls in a row imply an on-curve point halfway: controls (0, 10)
                // and (10, 10) end the first curve at (5, 10), which also starts the next.
                if (!pending.empty() && pending[0].tag == Tag::Conic)
                    flush_to(P{0.5f * (pending[0].x + p.x), 0.5f * (pending[0].y + p.y), Tag::On});
                pending.push_back(p);
            } else {
                pending.push_back(p);
            }
        }
        // Closes the contour with whatever controls are left. If the walk already ended on the
        // origin this is a zero-length line, which the raster ignores.
        flush_to(origin);
    }
}

void draw_outline(CoverageRaster& raster, const GlyphOutline& outline,
                  const std::function<void(float, float, float&, float&)>& map) {
    OutlineSink sink;
    sink.line = [&](float x0, float y0, float x1, float y1) { raster.line(x0, y0, x1, y1); };
    sink.quad = [&](float x0, float y0, float x1, float y1, float x2, float y2) { raster.quad(x0, y0, x1, y1, x2, y2); };
    sink.cubic = [&](float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
        raster.cubic(x0, y0, x1, y1, x2, y2, x3, y3);
    };
    walk_outline(outline, map, sink);
}

}  // namespace orvane
