/*
 * Cuts the buffer into square cells, gives each an average colour and a projection scale, and
 * paints the cells back as raised blocks or pyramids. extrude_tiles reads the parameters and calls
 * extrude_blocks once; bands of rows then walk the same sorted list in parallel through
 * draw_block, which hands each face to fill_polygon. The list and the input are read but not
 * changed while the bands run, and each band writes its own rows alone, so no locking is needed.
 * Later faces paint over earlier ones, so the order of the list and of the faces within a block
 * decides what stays visible.
 */
#include "filters/extended/extrude_op.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <functional>
#include <utility>

#include "base/cancel_flag.h"
#include "base/parallel.h"
#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"
#include "pixels/unit_hash.h"

namespace orvane {

namespace {

struct Point {
    float x, y;
};

// The first cell's start: a grid line passes through the region's centre.
int32_t grid_start(int32_t extent, int32_t n) {
    // An extent of 100 with n = 30 gives 50 % 30 = 20, so the first cell starts at −10 and grid
    // lines fall at 20, 50 and 80. The result is zero or negative, which leaves no uncovered strip
    // before the first cell.
    const int32_t rem = (extent / 2) % n;
    return rem != 0 ? rem - n : 0;
}

// Twice the signed area. With y pointing down, corners listed clockwise on screen give a positive
// sum: the unit square (0,0), (1,0), (1,1), (0,1) gives 2. fill_polygon relies on this sign to
// drop faces turned away.
float shoelace(std::span<const Point> p) {
    float sum = 0.f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Holds for convex polygons in the order that gives shoelace a positive sum: the point must not
// lie on the negative side of any edge. A point exactly on an edge counts as inside. A NaN product
// does not reject the point, which is why row_span gives up narrowing when a corner is not finite.
bool inside_polygon(std::span<const Point> p, float x, float y) {
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % p.size()];
        if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < 0.f) return false;
    }
    return true;
}

// The columns of row y (x0 … x1 clipped) the polygon may cover. What the inside test
// finds inside lies in the polygon's hull, so the span of the hull over the strip of rows
// y − 1 … y + 2 (the extreme points of the hull's part there: the vertices in it and where
// the segments between any two vertices cross its edges), widened by two pixels, holds
// every pixel a sample of row y can hit; an empty span (first > second) where it meets no
// part of the hull, all of x0 … x1 where a corner is not a number.
std::pair<int32_t, int32_t> row_span(std::span<const Point> p, int32_t y, int32_t x0, int32_t x1) {
    const float top = float(y) - 1.f, bottom = float(y) + 2.f;
    float lo = INFINITY, hi = -INFINITY;
    auto take = [&](float x) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    };
    for (size_t i = 0; i < p.size(); ++i) {
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return {x0, x1};
        if (p[i].y >= top && p[i].y <= bottom) take(p[i].x);
        for (size_t j = i + 1; j < p.size(); ++j) {
            const Point a = p[i], b = p[j];
            for (const float line : {top, bottom})
                if (std::min(a.y, b.y) <= line && line <= std::max(a.y, b.y) && a.y != b.y)
                    take(a.x + (b.x - a.x) * ((line - a.y) / (b.y - a.y)));
        }
    }
    // If nothing was taken, lo is still +infinity and hi −infinity; {1, 0} makes the caller's
    // column loop run zero times.
    if (!(lo <= hi)) return {1, 0};
    // With x0 = 0, x1 = 99 and a hull from 10.4 to 12.2 this gives columns 8 … 15. The limits are
    // compared and capped as floats before the casts, so a far-off corner cannot overflow int32_t.
    // A hull wholly right of x1 gives first = x1 + 1 and last = x1, an empty span.
    const float first = std::floor(lo) - 2.f, last = std::ceil(hi) + 2.f;
    return {first <= float(x0) ? x0 : int32_t(std::min(first, float(x1) + 1.f)),
            last >= float(x1) ? x1 : int32_t(std::max(last, float(x0) - 1.f))};
}

// The face colour at region pixel (x, y).
using FaceColour = std::function<std::array<float, 4>(int32_t x, int32_t y)>;

// The output rows [first, end) a pool band draws.
struct Rows {
    int32_t first, end;
};

// Blends the polygon into the output's rows `rows` with anti-aliased coverage; turned-away
// and degenerate polygons are skipped.
void fill_polygon(std::span<const Point> p, std::span<float> out, int32_t w, const Rows& rows, const FaceColour& colour) {
    // Besides slivers, this rejects the sides of a block that face away from the viewer, since
    // their corners run the other way round and the sum is negative.
    if (shoelace(p) < 1e-4f) return;
    float lo_x = p[0].x, hi_x = p[0].x, lo_y = p[0].y, hi_y = p[0].y;
    for (const Point& q : p) {
        lo_x = std::min(lo_x, q.x);
        hi_x = std::max(hi_x, q.x);
        lo_y = std::min(lo_y, q.y);
        hi_y = std::max(hi_y, q.y);
    }
    // Columns are clipped to the image and rows to the band. The row clip is what keeps parallel
    // bands from writing each other's pixels.
    const int32_t x0 = std::max<int32_t>(int32_t(std::floor(lo_x)), 0), x1 = std::min<int32_t>(int32_t(std::ceil(hi_x)), w - 1);
    const int32_t y0 = std::max<int32_t>(int32_t(std::floor(lo_y)), rows.first);
    const int32_t y1 = std::min<int32_t>(int32_t(std::ceil(hi_y)), rows.end - 1);
    static constexpr float kSamples[4] = {0.125f, 0.375f, 0.625f, 0.875f};
    for (int32_t y = y0; y <= y1; ++y) {
        // A long side face crosses each row in a short run of its wide bounds.
        const auto [first, last] = row_span(p, y, x0, x1);
        for (int32_t x = first; x <= last; ++x) {
            const float fx = float(x), fy = float(y);
            float coverage;
            // The polygon is convex, so four corners inside mean the whole pixel is inside and the
            // sixteen samples can be skipped.
            if (inside_polygon(p, fx, fy) && inside_polygon(p, fx + 1.f, fy) && inside_polygon(p, fx, fy + 1.f) &&
                inside_polygon(p, fx + 1.f, fy + 1.f)) {
                coverage = 1.f;
            } else {
                // The samples form a 4 × 4 grid set in by an eighth of a pixel; 4 hits, for
                // example, give a coverage of 0.25.
                int32_t hits = 0;
                for (float i : kSamples)
                    for (float j : kSamples) hits += inside_polygon(p, fx + i, fy + j);
                coverage = float(hits) / 16.f;
            }
            if (!(coverage > 0.f)) continue;
            const std::array<float, 4> c = colour(x, y);
            float* o = out.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
            // Alpha is blended like the colour channels, which is right because both sides are
            // premultiplied. The result depends on what is already in the output, so faces must
            // arrive in drawing order.
            for (size_t k = 0; k < 4; ++k) o[k] = o[k] + (c[k] - o[k]) * coverage;
        }
    }
}

// The band height affects how the work is split but not the picture: coverage is computed from the
// pixel's own position, so a face crossing a band edge shows no seam.
constexpr int32_t kBandRows = 32;

std::array<float, 4> shaded(const ExtrudeBlock& b, float factor) {
    std::array<float, 4> c;
    const float a = b.average[3];
    for (size_t k = 0; k < 3; ++k) c[k] = a == a ? std::min(b.average[k] * factor, a) : b.average[k] * factor;
    c[3] = a;
    return c;
}

// Draws one block's part in the given rows. The corners run clockwise from the top left, so side e
// joins corners e and e + 1: top, right, bottom, left. The sides come first and the front last, so
// the front covers them where they overlap.
void draw_block(const ExtrudeBlock& b, std::span<const float> source, std::span<float> out, int32_t w, int32_t h,
                const Rows& rows, const ExtrudeSettings& s) {
    const Point centre{float(w) * 0.5f, float(h) * 0.5f};
    const Point u{float(b.column), float(b.row)};
    const Point v{u.x + float(b.width), u.y + float(b.height)};
    const Point base[4] = {{u.x, u.y}, {v.x, u.y}, {v.x, v.y}, {u.x, v.y}};
    // Moves a point away from the region's centre by the block's scale: with the centre at 50 and
    // a scale of 1.5, x = 60 goes to 65. At scale 1 the point stays, the sides have no area and
    // fill_polygon skips them.
    auto toward = [&](Point p) { return Point{b.scale * (p.x - centre.x) + centre.x, b.scale * (p.y - centre.y) + centre.y}; };
    if (s.pyramids) {
        const Point apex = toward(Point{(u.x + v.x) / 2.f, (u.y + v.y) / 2.f});
        const float l = b.level;
        // The shading deepens with the level: at 0.6 the top, right, bottom and left faces get
        // 1.2, 0.76, 0.7 and 0.85.
        const float factors[4] = {1.f + l / 3.f, 1.f - 0.4f * l, 1.f - 0.5f * l, 1.f - 0.25f * l};
        for (size_t e = 0; e < 4; ++e) {
            const Point tri[3] = {base[e], base[(e + 1) % 4], apex};
            const std::array<float, 4> c = shaded(b, factors[e]);
            fill_polygon(tri, out, w, rows, [&](int32_t, int32_t) { return c; });
        }
        return;
    }
    const Point f0 = toward(u);
    // A solid front is scaled at both corners, so a cell 30 wide at scale 1.5 gets a front 45
    // wide. Otherwise the front is moved but keeps the cell's size, so that source pixels can be
    // copied one to one.
    const Point f1 = s.solid ? toward(v) : Point{f0.x + float(b.width), f0.y + float(b.height)};
    const Point front[4] = {{f0.x, f0.y}, {f1.x, f0.y}, {f1.x, f1.y}, {f0.x, f1.y}};
    const float factors[4] = {1.125f, 0.875f, 0.8125f, 0.9375f};
    for (size_t e = 0; e < 4; ++e) {
        // For a block to the right of the centre with a scale above 1, the left side has a
        // positive area and is drawn, while the right side runs the other way and is dropped.
        const Point quad[4] = {base[e], base[(e + 1) % 4], front[(e + 1) % 4], front[e]};
        const std::array<float, 4> c = shaded(b, factors[e]);
        fill_polygon(quad, out, w, rows, [&](int32_t, int32_t) { return c; });
    }
    if (s.solid) {
        fill_polygon(front, out, w, rows, [&](int32_t, int32_t) { return b.average; });
        return;
    }
    // The shift is rounded down to whole pixels, so the source is copied without resampling: a
    // shift of 5.4 becomes 5 and output column 70 reads column 65. The clamps below are needed
    // because fringe pixels of the front can map just outside the image, and the 64-bit
    // subtraction cannot overflow.
    const int32_t shift_x = int32_t(std::floor(f0.x - u.x)), shift_y = int32_t(std::floor(f0.y - u.y));
    fill_polygon(front, out, w, rows, [&](int32_t x, int32_t y) {
        const int64_t sx = std::clamp<int64_t>(int64_t(x) - shift_x, 0, w - 1);
        const int64_t sy = std::clamp<int64_t>(int64_t(y) - shift_y, 0, h - 1);
        const float* p = source.data() + (size_t(sy) * size_t(w) + size_t(sx)) * 4;
        return std::array<float, 4>{p[0], p[1], p[2], p[3]};
    });
}

}  // namespace

std::vector<ExtrudeBlock> extrude_blocks(std::span<const float> buffer, int32_t w, int32_t h, int32_t x0, int32_t y0,
                                         const ExtrudeSettings& s) {
    std::vector<ExtrudeBlock> blocks;
    // A size below 2 is raised here as well as in the caller; n must be positive for the modulo in
    // grid_start and for the loops to advance.
    const int32_t n = std::max(s.size, 2);
    // The counters are 64-bit because n can be as large as INT32_MAX, where start + n would
    // overflow 32 bits.
    for (int64_t start_y = grid_start(h, n); start_y < h; start_y += n)
        for (int64_t start_x = grid_start(w, n); start_x < w; start_x += n) {
            const int32_t row0 = int32_t(std::max<int64_t>(start_y, 0)), col0 = int32_t(std::max<int64_t>(start_x, 0));
            const int32_t row1 = int32_t(std::min<int64_t>(start_y + n, h)), col1 = int32_t(std::min<int64_t>(start_x + n, w));
            const int32_t cw = col1 - col0, ch = row1 - row0;
            if (cw <= 0 || ch <= 0) continue;
            // Drops cells cut by the region's edge: for an extent of 100 and n = 30, the cells −10
            // … 20 and 80 … 110 go. The output keeps the input pixels there unless another block
            // covers them.
            if (s.mask_incomplete && (cw != n || ch != n)) continue;
            ExtrudeBlock b;
            b.column = col0;
            b.row = row0;
            b.width = cw;
            b.height = ch;
            double sum[4] = {0, 0, 0, 0};
            for (int32_t y = row0; y < row1; ++y)
                for (int32_t x = col0; x < col1; ++x)
                    for (size_t c = 0; c < 4; ++c) sum[c] += double(buffer[(size_t(y) * size_t(w) + size_t(x)) * 4 + c]);
            // Divides by the clipped cell's own pixel count rather than n × n, so edge cells do
            // not come out too dark.
            const double count = double(cw) * double(ch);
            for (size_t c = 0; c < 4; ++c) b.average[c] = float(sum[c] / count);
            if (s.random) {
                // The hash is keyed by the cell's document position, not its place in the list, so
                // a block's level does not depend on sorting or on the other blocks.
                const uint32_t ax = uint32_t(x0 + col0), ay = uint32_t(y0 + row0);
                const uint32_t r = (ay * 0xD8163841u) ^ 0x983BB0C1u;
                b.level = unit_hash((ax * 0x8DA6B343u) ^ r);
            } else {
                const float a = b.average[3];
                // The mean of the three straight colour channels. A fully transparent cell gets
                // level 0 instead of a division by zero, and so lies flat.
                b.level = a > 0.f ? (b.average[0] / a + b.average[1] / a + b.average[2] / a) / 3.f : 0.f;
            }
            // A depth of 80 at level 0.5 gives 80 × 0.5 / 160 + 1 = 1.25; a negative depth gives a
            // scale below 1 and shrinks the block toward the centre.
            b.scale = s.depth * b.level / 160.f + 1.f;
            blocks.push_back(b);
        }
    const float cx = float(w) * 0.5f, cy = float(h) * 0.5f;
    auto distance = [&](const ExtrudeBlock& b) {
        const float dx = float(b.column) + float(b.width) / 2.f - cx, dy = float(b.row) + float(b.height) / 2.f - cy;
        return dx * dx + dy * dy;
    };
    // Squared distances sort the same way as distances. strong_order also ranks NaN, which a plain
    // > would leave without a consistent order, and the stable sort keeps blocks at equal distance
    // in row order, so the overlap is repeatable.
    std::stable_sort(blocks.begin(), blocks.end(), [&](const ExtrudeBlock& a, const ExtrudeBlock& b) {
        return std::strong_order(distance(a), distance(b)) > 0;
    });
    return blocks;
}

ApplyOpResult extrude_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                            const OpContext& context) {
    ExtrudeSettings s;
    s.pyramids = flag_on(param_or(params, "kind", 0.f));
    // The cap comes before the cast, so a huge size stays positive as int32_t. A NaN size passes
    // through std::max and truncates to 0, which extrude_blocks raises to 2.
    s.size = int32_t(std::min<uint32_t>(truncated_count(std::max(param_or(params, "size", 0.f), 2.f)), INT32_MAX));
    s.depth = param_or(params, "depth", 0.f);
    s.random = param_or(params, "depth_mode", 0.f) < 0.5f;
    s.solid = flag_on(param_or(params, "solid", 0.f));
    s.mask_incomplete = flag_on(param_or(params, "mask_incomplete", 0.f));
    return run_padded_frame(tiles, selection, context, 0, 0,
                            [&](std::span<const float> input, std::span<float> output, const Rect& r) -> Status {
                                const CancelCheck stop;
                                const std::vector<ExtrudeBlock> blocks = extrude_blocks(input, r.width, r.height, r.x, r.y, s);
                                // Blocks overlap and are drawn in order: each band of rows draws
                                // every block's part in it, so a pixel sees them as one pass would.
                                parallel_row_chunks(r.height, kBandRows, [&](int32_t first, int32_t end) {
                                    for (const ExtrudeBlock& b : blocks) {
                                        // Tested once per block, so a stop takes effect after at
                                        // most one more block in each band.
                                        if (stop()) return;
                                        draw_block(b, input, output, r.width, r.height, Rows{first, end}, s);
                                    }
                                });
                                // A stopped band leaves its rows half drawn, so the stop has to be
                                // returned as an error rather than as a finished buffer.
                                if (stop()) return CoreError::stopped();
                                return {};
                            });
}

}  // namespace orvane
