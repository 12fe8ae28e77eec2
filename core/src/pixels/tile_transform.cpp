/*
 * Scales, rotates and warps tile maps by walking the destination pixels and mapping each centre
 * back into the source. The filtered paths load the visible source area into one premultiplied
 * buffer, choose a mapping and let the sampler fill destination tiles in pool jobs that share the
 * buffer read-only. TileMap::rotated and TileMap::warped_by_quad first work out the destination
 * rectangle and the filter scales. A turn combined with a scale runs as two passes, scale first.
 * Nearest rotation skips the buffer and the filter and copies source pixels directly.
 */
#include "pixels/tile_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/numeric.h"
#include "base/parallel.h"
#include "pixels/tile_region_ops.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_passes.h"

namespace orvane {
namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kFloatMax = 3.4028235e38f;
constexpr int64_t kI32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kI32Max = std::numeric_limits<int32_t>::max();

// The cubic of the resampler: Mitchell–Netravali with B = 0, C = 0.75.
float cubic_kernel(float t) {
    // The weight is 1 at distance 0 and 0 at distances 1 and 2, so an unscaled sample exactly on a
    // pixel centre returns that pixel. Between 1 and 2 it is negative, -0.09375 at 1.5, so
    // filtered values can leave 0 to 1 and need the clamps in the sampler.
    const float a = std::fabs(t);
    if (a < 1.f) return 1.25f * a * a * a - 2.25f * a * a + 1.f;
    if (a < 2.f) return -0.75f * a * a * a + 3.75f * a * a - 6.f * a + 3.f;
    return 0.f;
}

// The value is clamped before rounding, so overshoot lands on 0 or 1; 0.5 becomes 128 / 255.
float round_to_8bit(float v) { return round_half_away(std::clamp(v, 0.f, 1.f) * 255.f) / 255.f; }

// The destination rectangle around mapped points: floor(min) − 3 … ceil(max) + 3.
Rect padded_bounds(const float* xs, const float* ys, int count) {
    // The extremes start reversed so that the first point replaces both. A NaN coordinate loses
    // these comparisons and is passed over.
    float min_x = kFloatMax, min_y = kFloatMax, max_x = -kFloatMax, max_y = -kFloatMax;
    for (int i = 0; i < count; ++i) {
        min_x = std::min(min_x, xs[i]);
        max_x = std::max(max_x, xs[i]);
        min_y = std::min(min_y, ys[i]);
        max_y = std::max(max_y, ys[i]);
    }
    // Points from 10.2 to 20.5 give 7 and 24, a width of 17. The padding is added in 64 bits
    // because to_i32 may already return a value at the end of the 32-bit range.
    const int64_t x0 = int64_t(to_i32(std::floor(min_x))) - 3, x1 = int64_t(to_i32(std::ceil(max_x))) + 3;
    const int64_t y0 = int64_t(to_i32(std::floor(min_y))) - 3, y1 = int64_t(to_i32(std::ceil(max_y))) + 3;
    auto sat = [](int64_t v) { return int32_t(std::clamp(v, kI32Min, kI32Max)); };
    // The smaller end and the absolute difference keep the sides from going negative even when the
    // two ends arrive reversed.
    return Rect{sat(std::min(x0, x1)), sat(std::min(y0, y1)), sat(std::llabs(x1 - x0)), sat(std::llabs(y1 - y0))};
}

// One axis of the filter: the filter scale, the support radius and the buffer extent.
struct Axis {
    float f;
    float support;
    int32_t extent;
};

// The premultiplied content buffer that every resampling pass reads.
struct Content {
    Rect bounds;
    std::vector<float> pixels;
    // Set when the loaded floats lie on the 8-bit grid; the sampler then rounds its intermediate
    // lines to that grid too.
    bool exact8 = false;
};

// Destination pixel centre to source position for the rotation entry.
struct RotationMap {
    RotationMapping m;
    float sx, sy;

    void operator()(float X, float Y, float& xs, float& ys) const {
        // This undoes the forward mapping in TileMap::rotated in reverse order: take off centre,
        // offset and correction, turn back, divide by the scale, add the centre. A change to one
        // has to be matched in the other.
        const float dx = X - m.cx - m.ox - m.ex;
        const float dy = Y - m.cy - m.oy - m.ey;
        xs = (dx * m.cos_angle + dy * m.sin_angle) / sx + m.cx;
        ys = (dy * m.cos_angle - dx * m.sin_angle) / sy + m.cy;
    }
};

// Destination pixel centre to source position through a homography, in double precision;
// a vanishing denominator sends the pixel far outside every source.
struct HomographyMap {
    Homography h;

    void operator()(float X, float Y, float& xs, float& ys) const {
        const double x = X, y = Y;
        const double w = h[6] * x + h[7] * y + h[8];
        // Dividing by a vanishing w would give an infinite or meaningless position. The huge
        // coordinate fails the bounds test of the unoriented sampler instead, so the pixel stays
        // transparent.
        if (std::fabs(w) < 1e-9) {
            xs = ys = kFloatMax;
            return;
        }
        xs = float((h[0] * x + h[1] * y + h[2]) / w);
        ys = float((h[3] * x + h[4] * y + h[5]) / w);
    }
};

// Destination pixel centre to source position about two centres: the rotated crop turns
// the offset from the destination centre by +θ, the canvas rotation by −θ.
struct CentredMap {
    CentredRotation m;
    bool inverse;

    void operator()(float X, float Y, float& xs, float& ys) const {
        const float dx = X - m.dcx, dy = Y - m.dcy;
        // The two branches differ only in the sign of the sine terms, which reverses the direction
        // of the turn.
        if (inverse) {
            xs = m.scx + dx * m.cos_angle + dy * m.sin_angle;
            ys = m.scy - dx * m.sin_angle + dy * m.cos_angle;
        } else {
            xs = m.scx + dx * m.cos_angle - dy * m.sin_angle;
            ys = m.scy + dx * m.sin_angle + dy * m.cos_angle;
        }
    }
};

template <class Mapping>
struct Sampler {
    const Content& content;
    Axis ax, ay;
    Mapping map;
    bool oriented;

    // There is no range check here: column and row must lie inside the content bounds, and the
    // sampling loops skip other indices before calling.
    const float* pixel(int64_t col, int64_t row) const {
        return content.pixels.data() + (size_t(row) * size_t(content.bounds.width) + size_t(col)) * 4;
    }

    // The filtered straight-alpha pixel at destination (x, y); false when transparent.
    bool sample(int64_t x, int64_t y, float out[4]) const {
        const float X = float(x) + 0.5f, Y = float(y) + 0.5f;
        float xs, ys;
        map(X, Y, xs, ys);
        // In buffer coordinates a whole number is a pixel centre: with bounds.x = 10, a source x
        // of 12.5 becomes 2, the centre of column 2.
        const float px = xs - float(content.bounds.x) - 0.5f;
        const float py = ys - float(content.bounds.y) - 0.5f;
        const float W = float(content.bounds.width), H = float(content.bounds.height);
        bool rows_outer = true;
        float k = 0.f;
        if (!oriented) {
            // Pixel squares extend half a pixel past the outer centres, so the content spans -0.5
            // to W - 0.5. Written as a negation, the test also rejects NaN positions.
            if (!(px >= -0.5f && px <= W - 0.5f && py >= -0.5f && py <= H - 0.5f)) return false;
        } else {
            float xs1, ys1;
            // Mapping the pixel one row further down shows which way a destination column runs
            // through the source, and the filter is slanted along that direction.
            map(X, Y + 1.f, xs1, ys1);
            const float dxs = xs1 - xs, dys = ys1 - ys;
            // The outer axis is the one the direction mostly follows, so the slope k stays at
            // about 1 or less and the divisor is the larger step. Turned by 30°, the steps are 0.5
            // and 0.866, so rows are outer with k = 0.577. The small tolerance keeps rounding
            // noise at 45° from switching axes between neighbouring pixels.
            if (std::fabs(dys) >= std::fabs(dxs) - 0.0001f) {
                k = dxs / dys;
            } else {
                rows_outer = false;
                k = dys / dxs;
            }
        }
        const Axis& o_axis = rows_outer ? ay : ax;
        const Axis& i_axis = rows_outer ? ax : ay;
        const float po = rows_outer ? py : px;
        const float pi = rows_outer ? px : py;
        // The taps are the whole positions within the support: po = 5.3 with support 2 gives 4 to
        // 7. They may lie outside the content, which the loops handle.
        const int64_t first = to_i32(std::ceil(po - o_axis.support));
        const int64_t last = to_i32(std::floor(po + o_axis.support));
        // V is the farthest the slanted footprint reaches along the inner axis: the drift of the
        // centre line plus the filter's own support. The test after it drops pixels whose
        // footprint misses the content.
        const float V = std::fabs(k) * o_axis.support + i_axis.support;
        if (!(last >= 0 && first < o_axis.extent && pi + V >= 0.f && pi - V < float(i_axis.extent))) return false;

        float sums[4] = {0.f, 0.f, 0.f, 0.f};
        float P = 0.f;
        for (int64_t o = first; o <= last; ++o) {
            const float wo = cubic_kernel(o_axis.f * (float(o) - po));
            // The weight is added before the bounds check, so taps outside the content count as
            // transparent and edges fade out. At po = -0.5 with f = 1 the four weights sum to 1,
            // but the two inside sum to 0.5, which halves the alpha. Skipping first would
            // normalise the edge back to full strength.
            P += wo;
            if (o < 0 || o >= o_axis.extent || wo == 0.f) continue;
            // The centre of the inner filter slides by k for each outer step, which makes the
            // footprint follow the slant.
            const float c = pi + k * (float(o) - po);
            const int64_t n0 = to_i32(std::ceil(c - i_axis.support));
            const int64_t n1 = to_i32(std::floor(c + i_axis.support));
            float inner[4] = {0.f, 0.f, 0.f, 0.f};
            float S = 0.f;
            for (int64_t n = n0; n <= n1; ++n) {
                const float wi = cubic_kernel(i_axis.f * (float(n) - c));
                // As with P, weights outside the content still count towards the sum.
                S += wi;
                if (n < 0 || n >= i_axis.extent || wi == 0.f) continue;
                const float* p = rows_outer ? pixel(n, o) : pixel(o, n);
                for (int ch = 0; ch < 4; ++ch) inner[ch] += wi * p[ch];
            }
            // A weight sum near zero cannot be divided by, so the line is left out of the result.
            if (!(std::fabs(S) >= 1e-6f)) continue;
            for (float& v : inner) v /= S;
            // The values are premultiplied, so colour is divided along with an overshooting alpha
            // to keep the hue: 0.55 at alpha 1.1 becomes 0.5 at alpha 1.
            if (inner[3] > 1.f) {
                for (int ch = 0; ch < 3; ++ch) inner[ch] /= inner[3];
                inner[3] = 1.f;
            }
            if (content.exact8)
                for (float& v : inner) v = round_to_8bit(v);
            for (int ch = 0; ch < 4; ++ch) sums[ch] += wo * inner[ch];
        }
        if (!(std::fabs(P) >= 1e-6f)) return false;
        const float a = sums[3] / P;
        const float alpha = std::clamp(a, 0.f, 1.f);
        // Alpha below this threshold counts as transparent, and the negation drops NaN as well.
        // Since `out` has not been written yet, the tile keeps its zeros there. It also means the
        // next line never divides by zero.
        if (!(alpha >= 0.011764706f)) return false;
        // This turns premultiplied sums into straight colour. Colour 0.3 at alpha 0.5 gives 0.6;
        // colour 0.6 at a = 1.2 is first scaled to 0.5 and stays 0.5 at alpha 1. The clamp to
        // alpha bounds the quotient to 0 to 1.
        for (int ch = 0; ch < 3; ++ch) out[ch] = std::clamp(sums[ch] / P / std::max(a, 1.f), 0.f, alpha) / alpha;
        out[3] = alpha;
        return true;
    }
};

// The content buffer; none for a source without visible pixels, "the area is too large to
// process" past the dense-buffer limit.
Result<std::optional<Content>> load_content(const TileMap& source) {
    const auto bounds = source.alpha_bounds();
    if (!bounds) return std::optional<Content>();
    auto buf = read_tiles_to_buffer(source, *bounds);
    if (!buf.ok()) return std::move(buf).error();
    Content c{*bounds, std::move(buf).value(), false};
    // The grid test runs on the premultiplied buffer once it has moved into `c`, as `buf` is
    // already emptied by then.
    c.exact8 = is_on_8bit_grid(c.pixels);
    return std::optional<Content>(std::move(c));
}

// One destination tile: every pixel of its overlap with `dest` filtered by the sampler;
// null when no pixel was written.
template <class Mapping>
ColorTileRef resample_destination_tile(const Sampler<Mapping>& sampler, TileCoord coord, const Rect& dest) {
    const Rect o = tile_overlap(coord, dest);
    if (o.empty()) return nullptr;
    // The tile must start zeroed, because the sampler writes only the pixels it accepts.
    ColorTileRef tile = make_zero_tile<kColorTileFloats>();
    bool written = false;
    for (int64_t y = o.y; y < int64_t(o.y) + o.height; ++y) {
        for (int64_t x = o.x; x < int64_t(o.x) + o.width; ++x) {
            float* d = tile->floats() + (size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(int32_t(x)))) * 4;
            if (sampler.sample(x, y, d)) written = true;
        }
    }
    return written ? tile : nullptr;
}

template <class Mapping>
TileMap resample_content(const Content& content, const Rect& dest, float scale_x, float scale_y,
                         const Mapping& mapping, bool oriented) {
    // Shrinking widens the filter, enlarging does not: scale 0.5 gives f = 0.5 and a support of 4
    // source pixels, scale 2 gives f = 1 and a support of 2. The scales must be above zero because
    // the support divides by them.
    const float fx = std::min(scale_x, 1.f), fy = std::min(scale_y, 1.f);
    const Sampler<Mapping> sampler{content,
                                   Axis{fx, 2.f / fx, content.bounds.width},
                                   Axis{fy, 2.f / fy, content.bounds.height},
                                   mapping,
                                   oriented};
    const std::vector<TileCoord> coords = tile_coords_of_rect(dest);
    // The jobs share the sampler and the content without writing to them; the resulting tiles are
    // put into the map afterwards, in coordinate order.
    auto tiles = parallel_collect(
        coords.size(), [&](size_t i) -> ColorTileRef { return resample_destination_tile(sampler, coords[i], dest); });
    TileMap out;
    for (size_t i = 0; i < coords.size(); ++i)
        if (tiles[i]) out.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    return out;
}

// The source pixel under each destination pixel centre, copied when visible.
TileMap rotate_nearest(const TileMap& source, const Rect& dest, float cx, float cy, float sx, float sy, float cos_a,
                       float sin_a, float ox, float oy) {
    TileMap out;
    for (const TileCoord c : tile_coords_of_rect(dest)) {
        const Rect o = tile_overlap(c, dest);
        float* tile = nullptr;
        for (int64_t y = o.y; y < int64_t(o.y) + o.height; ++y) {
            for (int64_t x = o.x; x < int64_t(o.x) + o.width; ++x) {
                const float dx = float(x) + 0.5f - cx - ox, dy = float(y) + 0.5f - cy - oy;
                // The inverse turn and scale are applied to the destination centre, and the floor
                // picks the source pixel holding that point. With no turn, scale 1, cx = 0 and ox
                // = 1, destination x = 4 gives 3.5 and so pixel 3.
                const int32_t sxp = to_i32(std::floor((dx * cos_a + dy * sin_a) / sx + cx));
                const int32_t syp = to_i32(std::floor((dy * cos_a - dx * sin_a) / sy + cy));
                const float* st = source.tile(tile_of(sxp), tile_of(syp));
                if (!st) continue;
                const float* p = st + (size_t(in_tile(syp)) * kTileSize + size_t(in_tile(sxp))) * 4;
                if (!(p[3] > 0.f)) continue;
                // The output tile is requested at the first visible pixel, so tiles that receive
                // nothing are not added.
                if (!tile) tile = out.tile_mut(c.tx, c.ty);
                std::copy_n(p, 4, tile + (size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(int32_t(x)))) * 4);
            }
        }
    }
    return out;
}

}  // namespace

Result<TileMap> resample_tiles_for_rotation(const TileMap& source, const Rect& dest, float scale_x, float scale_y,
                                            const RotationMapping& mapping, bool oriented) {
    Result<std::optional<Content>> content = load_content(source);
    // Two different absences are told apart: a failed load passes its error on, while an empty
    // optional inside a good result means no visible pixels and yields an empty map. The error has
    // to be tested first, as the next line reads the value.
    if (!content) return std::move(content).error();
    if (!*content) return TileMap{};
    return resample_content(**content, dest, scale_x, scale_y, RotationMap{mapping, scale_x, scale_y}, oriented);
}

Result<TileMap> resample_tiles_for_perspective_crop(const TileMap& source, const Rect& dest, float scale_x,
                                                    float scale_y, const Homography& dest_to_source) {
    Result<std::optional<Content>> content = load_content(source);
    if (!content) return std::move(content).error();
    if (!*content) return TileMap{};
    // The perspective path samples unoriented, with the filter along the source axes, and pixels
    // mapping outside the content are cut off.
    return resample_content(**content, dest, scale_x, scale_y, HomographyMap{dest_to_source}, false);
}

Result<TileMap> resample_tiles_for_rotated_crop(const TileMap& source, const Rect& dest, const CentredRotation& mapping) {
    Result<std::optional<Content>> content = load_content(source);
    if (!content) return std::move(content).error();
    if (!*content) return TileMap{};
    // Rotated crop and straighten do not resize, so both scales are 1. They differ only in the
    // flag that picks the turn direction in CentredMap.
    return resample_content(**content, dest, 1.f, 1.f, CentredMap{mapping, false}, true);
}

Result<TileMap> resample_tiles_for_straighten(const TileMap& source, const Rect& dest, const CentredRotation& mapping) {
    Result<std::optional<Content>> content = load_content(source);
    if (!content) return std::move(content).error();
    if (!*content) return TileMap{};
    return resample_content(**content, dest, 1.f, 1.f, CentredMap{mapping, true}, true);
}

std::optional<Homography> solve_perspective_transform(const QuadPoints& from, const QuadPoints& to) {
    double a[8][9];
    for (int k = 0; k < 4; ++k) {
        const double x = from[size_t(k)].x, y = from[size_t(k)].y;
        const double u = to[size_t(k)].x, v = to[size_t(k)].y;
        // Each point pair gives two linear equations: u = (h0 x + h1 y + h2) / (h6 x + h7 y + 1),
        // multiplied out, and the same for v. The ninth column holds the right-hand side.
        const double r0[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
        const double r1[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
        std::copy_n(r0, 9, a[2 * k]);
        std::copy_n(r1, 9, a[2 * k + 1]);
    }
    // Gauss–Jordan with partial pivoting; of equal magnitudes the last row pivots.
    for (int i = 0; i < 8; ++i) {
        int pivot = i;
        for (int r = i; r < 8; ++r)
            if (std::fabs(a[r][i]) >= std::fabs(a[pivot][i])) pivot = r;
        // No usable pivot means the points do not determine a mapping, for example when all four
        // `from` points coincide.
        if (std::fabs(a[pivot][i]) < 1e-12) return std::nullopt;
        if (pivot != i)
            for (int c = 0; c < 9; ++c) std::swap(a[i][c], a[pivot][c]);
        // The column is cleared above as well as below the pivot, so no back substitution is
        // needed and each unknown is its right-hand side over the diagonal. The factor f is stored
        // first because the inner loop overwrites a[j][i].
        for (int j = 0; j < 8; ++j) {
            if (j == i) continue;
            const double f = a[j][i] / a[i][i];
            for (int c = 0; c < 9; ++c) a[j][c] -= f * a[i][c];
        }
    }
    Homography h{};
    for (int k = 0; k < 8; ++k) h[size_t(k)] = a[k][8] / a[k][k];
    // A homography is defined only up to a common factor; fixing the last entry at 1 leaves the
    // eight unknowns solved above.
    h[8] = 1.0;
    return h;
}

namespace {

// The two-pass intermediate of an 8-bit source held on whole 8-bit values again.
Result<TileMap> rounded_to_8bit(const TileMap& tmp) {
    const auto bounds = tmp.alpha_bounds();
    if (!bounds) return tmp;
    Result<std::vector<float>> read = read_tiles_to_buffer(tmp, *bounds);
    if (!read.ok()) return std::move(read).error();
    std::vector<float> buf = std::move(read).value();
    for (size_t i = 0; i < buf.size(); i += 4) {
        const float A = buf[i + 3];
        const float a8 = round_half_away(A * 255.f) / 255.f;
        // Colour is rounded in its straight form and then multiplied by the rounded alpha, because
        // from_dense_rect divides by that same alpha again. Rounding the premultiplied value
        // instead would move the straight colour off the grid.
        for (int ch = 0; ch < 3; ++ch) buf[i + ch] = A > 0.f ? round_to_8bit(buf[i + ch] / A) * a8 : 0.f;
        buf[i + 3] = a8;
    }
    return TileMap::from_dense_rect(*bounds, buf);
}

}  // namespace

Result<TileMap> TileMap::rotated(float cx, float cy, float scale_x, float scale_y, float angle, float offset_x,
                                 float offset_y, bool nearest) const {
    const auto bounds = alpha_bounds();
    if (!bounds) return TileMap{};
    // One pass is enough for a pure scale, a pure turn or nearest sampling. Anything else is split
    // in two below.
    const bool single = std::fabs(angle) <= 0.001f || nearest ||
                        (std::fabs(scale_x - 1.f) <= 0.001f && std::fabs(scale_y - 1.f) <= 0.001f);
    if (!single) {
        // This pass scales with no turn or offset, and the last call turns at scale 1 with the
        // offset, both about the same centre. Each of them meets the single-pass test, so the
        // recursion ends after one level.
        Result<TileMap> tmp = rotated(cx, cy, scale_x, scale_y, 0.f, 0.f, 0.f, false);
        if (!tmp.ok()) return tmp;
        // The original content is loaded here only for its exact8 flag; the scaled intermediate
        // cannot tell whether the source was on the 8-bit grid.
        Result<std::optional<Content>> source = load_content(*this);
        if (!source.ok()) return std::move(source).error();
        if (*source && (*source)->exact8) {
            tmp = rounded_to_8bit(*tmp);
            if (!tmp.ok()) return tmp;
        }
        return tmp->rotated(cx, cy, 1.f, 1.f, angle, offset_x, offset_y, false);
    }

    const float rad = angle * kDegToRad;
    const float cos_a = std::cos(rad), sin_a = std::sin(rad);
    const float bx = float(bounds->x), by = float(bounds->y);
    const float bx1 = float(bounds->right()), by1 = float(bounds->bottom());
    const float px[4] = {bx, bx1, bx, bx1}, py[4] = {by, by, by1, by1};
    float X[4], Y[4];
    // The corners of the visible area are mapped forward to find the destination rectangle. At 90°
    // about the origin, (1, 0) goes to (0, 1), which is clockwise with y pointing down.
    for (int i = 0; i < 4; ++i) {
        X[i] = cos_a * (px[i] - cx) * scale_x - sin_a * (py[i] - cy) * scale_y + cx + offset_x;
        Y[i] = sin_a * (px[i] - cx) * scale_x + cos_a * (py[i] - cy) * scale_y + cy + offset_y;
    }
    const Rect dest = padded_bounds(X, Y, 4);
    if (nearest) return rotate_nearest(*this, dest, cx, cy, scale_x, scale_y, cos_a, sin_a, offset_x, offset_y);

    // The residual angle within (−45, 45] sets a small correction that keeps the
    // resampled picture centred where a quarter-turn multiple would put it.
    const float r = angle - 90.f * std::ceil(angle / 90.f - 0.5f);
    // At 100° the residual is 100 - 90 = 10; at a multiple of 90° it is 0, so both correction
    // terms vanish and quarter turns stay uncorrected.
    const float t = std::fabs(r) * kDegToRad, u = t * t, t3 = t * u;
    RotationMapping m;
    m.cx = cx;
    m.cy = cy;
    m.ox = offset_x;
    m.oy = offset_y;
    m.ex = 0.3401f * u - 0.1331f * t3;
    m.ey = r > 0.f ? -(0.1371f * u - 0.0601f * t3) : -(0.1449f * u + 0.523f * t3);
    m.cos_angle = cos_a;
    m.sin_angle = sin_a;
    // Below the angle threshold the axes stay aligned, so the slanted filter is switched off.
    return resample_tiles_for_rotation(*this, dest, scale_x, scale_y, m, std::fabs(angle) > 0.001f);
}

Result<TileMap> TileMap::warped_by_quad(const Rect& rect, const QuadPoints& quad) const {
    const float x = float(rect.x), y = float(rect.y), w = float(rect.width), h = float(rect.height);
    // The corners run top left, top right, bottom right, bottom left, and `quad` has to list its
    // points in the same order for the pairs to match.
    const QuadPoints corners{MeshPoint{x, y}, MeshPoint{x + w, y}, MeshPoint{x + w, y + h}, MeshPoint{x, y + h}};
    const std::optional<Homography> forward = solve_perspective_transform(corners, quad);
    // When no mapping exists, or the one found cannot be inverted, the map is returned unchanged
    // rather than as an error.
    if (!forward) return *this;
    const std::optional<Homography> inverse = inverted_homography(*forward);
    if (!inverse) return *this;

    float qx[4], qy[4];
    for (int i = 0; i < 4; ++i) {
        qx[i] = quad[size_t(i)].x;
        qy[i] = quad[size_t(i)].y;
    }
    const Rect dest = padded_bounds(qx, qy, 4);
    // The mean edge lengths over the rectangle's sides set how far the filter widens.
    const auto length = [&](int a, int b) { return std::hypot(qx[a] - qx[b], qy[a] - qy[b]); };
    const float rw = rect.width == 0 ? 1.f : w, rh = rect.height == 0 ? 1.f : h;
    // A rectangle 100 wide whose top edge becomes 60 and bottom edge 40 gets (60 + 40) / 200 =
    // 0.5, so the filter covers twice as many source pixels. The lower bound of 0.001 in the call
    // keeps a collapsed quad from dividing by zero.
    const float scale_x = (length(0, 1) + length(3, 2)) / (2.f * rw);
    const float scale_y = (length(1, 2) + length(0, 3)) / (2.f * rh);
    return resample_tiles_for_perspective_crop(*this, dest, std::max(scale_x, 0.001f), std::max(scale_y, 0.001f),
                                               *inverse);
}

MeshPoint map_through_homography(const Homography& h, MeshPoint p) {
    const double x = p.x, y = p.y;
    const double w = h[6] * x + h[7] * y + h[8];
    // A point with a vanishing or NaN denominator comes back unchanged, unlike in HomographyMap,
    // which sends it far away.
    if (!(std::fabs(w) >= 1e-9)) return p;
    return MeshPoint{float((h[0] * x + h[1] * y + h[2]) / w), float((h[3] * x + h[4] * y + h[5]) / w)};
}

std::optional<Homography> inverted_homography(const Homography& m) {
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // The inverse is the adjugate over the determinant, so a determinant near zero, or NaN, has no
    // answer.
    if (!(std::fabs(det) >= 1e-12)) return std::nullopt;
    const Homography adj{e * i - f * h, c * h - b * i, b * f - c * e,
                         f * g - d * i, a * i - c * g, c * d - a * f,
                         d * h - e * g, b * g - a * h, a * e - b * d};
    Homography out{};
    // The last entry is not scaled back to 1. The mappings here divide by w, so a common factor
    // cancels, but code that assumes h[8] = 1 would be wrong.
    for (size_t k = 0; k < 9; ++k) out[k] = adj[k] / det;
    return out;
}

}  // namespace orvane
