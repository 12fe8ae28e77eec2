// Region operations of tile maps: cutting, replacing, moving and building maps from
// dense buffers, and sampling maps at arbitrary positions.
#include "pixels/tile_region_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/numeric.h"
#include "base/parallel.h"

namespace orvane {
namespace {

// Both bounds are held in 64 bits so that sums such as kI32Max + 1, the exclusive end of the
// coordinate range, do not overflow.
constexpr int64_t kI32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kI32Max = std::numeric_limits<int32_t>::max();

// The index is widened before the multiplication, because the origin of a far tile may not fit 32
// bits.
int64_t tile_origin(int32_t t) { return int64_t(t) * kTileSize; }
bool fits_i32(int64_t v) { return v >= kI32Min && v <= kI32Max; }
int32_t saturate_i32(int64_t v) { return int32_t(std::clamp(v, kI32Min, kI32Max)); }
size_t pixel_offset(int32_t px, int32_t py) { return (size_t(py) * kTileSize + size_t(px)) * 4; }

// Builds a map over the tiles of `r`, one pool task per tile. `row(index, count, dst)` gets
// the row-major index inside `r` of a run of `count` pixels along one tile row and their
// floats in the tile, writes all of them (zeros for a pixel it leaves out), and answers
// whether it kept any; a tile without any kept pixel is dropped. Indices at or beyond
// `pixel_count` are never passed (the source has no such pixel). Only the tile's floats no
// run covers are zeroed: a tile written whole is never cleared first.
template <class RowFn>
TileMap tiles_from_rect_pixels(Rect r, size_t pixel_count, RowFn&& row) {
    TileMap out;
    if (r.empty() || pixel_count == 0) return out;
    // Rows the source cannot hold are not walked at all.
    const size_t rows_held = (pixel_count + size_t(r.width) - 1) / size_t(r.width);
    // The division rounds up so a partly filled last row still counts: 10 pixels at width 4 give
    // (10 + 3) / 4 = 3 rows. The height is only ever lowered here, so the cast fits.
    if (rows_held < size_t(r.height)) r.height = int32_t(rows_held);
    const std::vector<TileCoord> coords = tile_coords_of_rect(r);
    auto tiles = parallel_collect(coords.size(), [&](size_t i) -> ColorTileRef {
        const TileCoord c = coords[i];
        const Rect o = tile_overlap(c, r);
        // The tile starts with unset floats. The rows above, the margins beside each run, the run
        // itself and the rows below are all written further down; leaving out one of these writes
        // would put arbitrary floats into the map.
        ColorTileRef tile = make_unset_tile<kColorTileFloats>();
        float* floats = tile->floats();
        const size_t row_floats = size_t(kTileSize) * 4;
        const int32_t oy = in_tile(o.y), ox = in_tile(o.x);
        std::memset(floats, 0, size_t(oy) * row_floats * sizeof(float));
        bool written = false;
        for (int32_t ty = oy; ty < oy + o.height; ++ty) {
            float* line = floats + size_t(ty) * row_floats;
            // This is the row-major index of the run's first pixel, counted from the corner of
            // `r`. With r at (5, 2) and width 10, pixel (7, 4) has index 2 * 10 + 2 = 22.
            const size_t first = size_t(int64_t(o.y) + (ty - oy) - r.y) * size_t(r.width) + size_t(int64_t(o.x) - r.x);
            // The last run is cut where the source ends: with 10 pixels at width 4, the row
            // starting at 8 gets 2. A row starting past the end takes the zero branch, which also
            // keeps the unsigned subtraction from wrapping.
            const size_t count = first >= pixel_count ? 0 : std::min(size_t(o.width), pixel_count - first);
            std::memset(line, 0, size_t(ox) * 4 * sizeof(float));
            if (count > 0 && row(first, count, line + size_t(ox) * 4)) written = true;
            // The end follows `count`, not o.width, so pixels the source lacks are zeroed together
            // with the right margin.
            const size_t end = size_t(ox) + count;
            std::memset(line + end * 4, 0, (size_t(kTileSize) - end) * 4 * sizeof(float));
        }
        const size_t below = size_t(oy) + size_t(o.height);
        std::memset(floats + below * row_floats, 0, (size_t(kTileSize) - below) * row_floats * sizeof(float));
        if (!written) tile.reset();
        return tile;
    });
    // The map is filled here, after the jobs have handed over their tiles, so no job touches
    // `out`.
    for (size_t i = 0; i < coords.size(); ++i)
        if (tiles[i]) out.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    return out;
}

}  // namespace

// right() and bottom() are exclusive, hence the minus one before the shift: x = 0 with width
// kTileSize ends in column 0, not 1. The shift rounds down, so negative pixels land in negative
// tiles.
std::optional<TileRange> tile_range_of_rect(const Rect& r) {
    if (r.empty()) return std::nullopt;
    // Pixels past the 32-bit coordinate range do not exist, so neither do their tiles.
    return TileRange{tile_of(r.x), int32_t((std::min(r.right(), kI32Max + 1) - 1) >> kTileShift), tile_of(r.y),
                     int32_t((std::min(r.bottom(), kI32Max + 1) - 1) >> kTileShift)};
}

std::vector<TileCoord> tile_coords_in_rect(int32_t tx0, int32_t tx1, int32_t ty0, int32_t ty1) {
    std::vector<TileCoord> out;
    if (tx1 < tx0 || ty1 < ty0) return out;
    // Both ends are inclusive, so each side counts one more than its difference. The counters
    // below are 64-bit because a 32-bit one could not step past an end of INT32_MAX and the loop
    // would not finish.
    out.reserve(size_t(int64_t(tx1) - tx0 + 1) * size_t(int64_t(ty1) - ty0 + 1));
    for (int64_t ty = ty0; ty <= ty1; ++ty)
        for (int64_t tx = tx0; tx <= tx1; ++tx) out.push_back(TileCoord{int32_t(tx), int32_t(ty)});
    return out;
}

std::vector<TileCoord> tile_coords_of_rect(const Rect& r) {
    const auto range = tile_range_of_rect(r);
    if (!range) return {};
    return tile_coords_in_rect(range->tx0, range->tx1, range->ty0, range->ty1);
}

// The edges are intersected in 64 bits and narrowed only once the overlap is known to exist. Its
// sides are then at most kTileSize, so the casts keep their values.
Rect tile_overlap(TileCoord c, const Rect& r) {
    const int64_t left = std::max<int64_t>(tile_origin(c.tx), r.x);
    const int64_t right = std::min({r.right(), tile_origin(c.tx) + kTileSize, kI32Max + 1});
    const int64_t top = std::max<int64_t>(tile_origin(c.ty), r.y);
    const int64_t bottom = std::min({r.bottom(), tile_origin(c.ty) + kTileSize, kI32Max + 1});
    if (left >= right || top >= bottom) return Rect{};
    return Rect{int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

bool tile_inside_rect(TileCoord c, const Rect& r) {
    // The overlap can reach full size on both axes only when nothing of the tile was clipped.
    const Rect o = tile_overlap(c, r);
    return o.width == kTileSize && o.height == kTileSize;
}

TileMap TileMap::copy_rect(const Rect& r) const {
    TileMap out;
    if (r.empty()) return out;
    for (const auto& [c, t] : tiles_) {
        const Rect o = tile_overlap(c, r);
        if (o.empty()) continue;
        // A wholly covered tile is passed on by its reference with no work per pixel, so its
        // floats stay as they are, including those of invisible pixels. Partly covered tiles below
        // take visible pixels only.
        if (o.width == kTileSize && o.height == kTileSize) {
            out.put_tile(c.tx, c.ty, t);
            continue;
        }
        const float* src = t->floats();
        float* dst = nullptr;
        for (int64_t y = o.y; y < int64_t(o.y) + o.height; ++y) {
            for (int64_t x = o.x; x < int64_t(o.x) + o.width; ++x) {
                const size_t i = pixel_offset(in_tile(int32_t(x)), in_tile(int32_t(y)));
                // The negated comparison also skips a NaN alpha. The output tile is requested at
                // the first visible pixel, so an overlap without one adds no tile.
                if (!(src[i + 3] > 0.f)) continue;
                if (!dst) dst = out.tile_mut(c.tx, c.ty);
                std::memcpy(dst + i, src + i, 4 * sizeof(float));
            }
        }
    }
    return out;
}

TileMap TileMap::replace_rect_from(const TileMap& source, const Rect& r) const {
    // The result starts as this map, and the rectangle is then overwritten with the source,
    // transparent pixels included. Pixels outside the rectangle keep this map's values.
    TileMap out = *this;
    const auto range = tile_range_of_rect(r);
    if (!range) {
        out.prune_empty_tiles();
        return out;
    }
    // Tiles that neither map holds stay absent whatever happens inside the rectangle
    // (they would only receive zeros and be pruned), so only held tiles are visited.
    std::vector<TileCoord> coords;
    for (const auto& [c, t] : tiles_)
        if (range->contains(c)) coords.push_back(c);
    for (const auto& [c, t] : source.tiles_)
        if (range->contains(c)) coords.push_back(c);
    // A tile held by both maps was collected twice. unique removes only neighbouring duplicates,
    // so the sort has to come first.
    std::sort(coords.begin(), coords.end());
    coords.erase(std::unique(coords.begin(), coords.end()), coords.end());

    const bool source_empty = source.empty();
    for (const TileCoord c : coords) {
        const Rect o = tile_overlap(c, r);
        if (o.empty()) continue;
        // Nothing of the old tile survives full coverage, so the source's shared tile takes its
        // place without a pixel copy.
        if (o.width == kTileSize && o.height == kTileSize) {
            out.put_tile(c.tx, c.ty, source.shared_tile(c.tx, c.ty));
            continue;
        }
        const float* src = source_empty ? nullptr : source.tile(c.tx, c.ty);
        float* dst = out.tile_mut(c.tx, c.ty);
        for (int64_t y = o.y; y < int64_t(o.y) + o.height; ++y) {
            // Whole row runs are written, whatever their alpha: old pixels must vanish where the
            // source is transparent. A tile the source does not hold counts as zeros.
            const size_t i = pixel_offset(in_tile(o.x), in_tile(int32_t(y)));
            const size_t n = size_t(o.width) * 4 * sizeof(float);
            if (src)
                std::memcpy(dst + i, src + i, n);
            else
                std::memset(dst + i, 0, n);
        }
    }
    // Clearing may leave tiles with nothing in them, so they are pruned once all writes are done.
    out.prune_empty_tiles();
    return out;
}

ColorTileRef shift_destination_tile(const TileMap& source, TileCoord d, int32_t dx, int32_t dy) {
    // A destination pixel comes from its own position minus the shift, so the source window starts
    // at the tile origin minus (dx, dy). With dx = 3, tile column 0 reads from x = -3 on and needs
    // source columns -1 and 0.
    const int64_t wx0 = tile_origin(d.tx) - dx, wy0 = tile_origin(d.ty) - dy;
    ColorTileRef made;
    for (int64_t sty = wy0 >> kTileShift; sty <= (wy0 + kTileSize - 1) >> kTileShift; ++sty) {
        for (int64_t stx = wx0 >> kTileShift; stx <= (wx0 + kTileSize - 1) >> kTileShift; ++stx) {
            // This test must come before the narrowing casts below, which would otherwise wrap to
            // an unrelated tile.
            if (!fits_i32(stx) || !fits_i32(sty)) continue;
            const float* src = source.tile(int32_t(stx), int32_t(sty));
            if (!src) continue;
            // The window is intersected with the source tile in map coordinates, then expressed as
            // columns of both tiles. With dx = 3, destination column 0 and source column -1, x
            // runs from -3 to 0: src_col is kTileSize - 3, dst_col is 0 and count is 3.
            const int64_t x_lo = std::max(wx0, tile_origin(int32_t(stx)));
            const int64_t x_hi = std::min(wx0 + kTileSize, tile_origin(int32_t(stx)) + kTileSize);
            const int64_t y_lo = std::max(wy0, tile_origin(int32_t(sty)));
            const int64_t y_hi = std::min(wy0 + kTileSize, tile_origin(int32_t(sty)) + kTileSize);
            const int32_t src_col = int32_t(x_lo - tile_origin(int32_t(stx)));
            const int32_t dst_col = int32_t(x_lo - wx0);
            const int32_t count = int32_t(x_hi - x_lo);
            for (int64_t y = y_lo; y < y_hi; ++y) {
                const float* seg = src + pixel_offset(src_col, int32_t(y - tile_origin(int32_t(sty))));
                bool visible = false;
                // The scan stops at the first visible pixel. A segment without one is skipped and
                // its place stays zero; if all are skipped, no tile is ever made.
                for (int32_t i = 0; i < count && !visible; ++i) visible = seg[i * 4 + 3] > 0.f;
                if (!visible) continue;
                if (!made) made = make_zero_tile<kColorTileFloats>();
                std::memcpy(made->floats() + pixel_offset(dst_col, int32_t(y - wy0)), seg,
                            size_t(count) * 4 * sizeof(float));
            }
        }
    }
    return made;
}

TileMap TileMap::shifted(int32_t dx, int32_t dy) const {
    TileMap out;
    // When both shifts are multiples of the tile size, tiles only change their keys and no pixel
    // is read. The mask test also holds for negative shifts: dx = -kTileSize passes and gives sx =
    // -1.
    if ((dx & (kTileSize - 1)) == 0 && (dy & (kTileSize - 1)) == 0) {
        const int64_t sx = dx >> kTileShift, sy = dy >> kTileShift;
        for (const auto& [c, t] : tiles_) {
            const int64_t ntx = int64_t(c.tx) + sx, nty = int64_t(c.ty) + sy;
            // A key beyond the 32-bit tile range cannot be stored; its tile is dropped.
            if (fits_i32(ntx) && fits_i32(nty)) out.put_tile(int32_t(ntx), int32_t(nty), t);
        }
        return out;
    }
    if (tiles_.empty()) return out;

    // Destination tiles touched by the moved squares of the source tiles; tiles of the
    // moved bounding box that no source square reaches would receive nothing.
    std::vector<TileCoord> dest;
    dest.reserve(tiles_.size() * 4);
    // A moved tile square straddles at most two columns and two rows, hence the reserve of four
    // per source tile.
    for (const auto& [c, t] : tiles_) {
        const int64_t x0 = tile_origin(c.tx) + dx, y0 = tile_origin(c.ty) + dy;
        for (int64_t ty = y0 >> kTileShift; ty <= (y0 + kTileSize - 1) >> kTileShift; ++ty)
            for (int64_t tx = x0 >> kTileShift; tx <= (x0 + kTileSize - 1) >> kTileShift; ++tx)
                if (fits_i32(tx) && fits_i32(ty)) dest.push_back(TileCoord{int32_t(tx), int32_t(ty)});
    }
    // Neighbouring source tiles reach the same destinations. Without removing duplicates, the same
    // tile would be built several times.
    std::sort(dest.begin(), dest.end());
    dest.erase(std::unique(dest.begin(), dest.end()), dest.end());

    // Jobs only read this map and build separate tiles; `out` is filled by the loop after them.
    auto tiles = parallel_collect(dest.size(), [&](size_t k) { return shift_destination_tile(*this, dest[k], dx, dy); });
    for (size_t k = 0; k < dest.size(); ++k)
        if (tiles[k]) out.put_tile(dest[k].tx, dest[k].ty, std::move(tiles[k]));
    return out;
}

Result<TileMap> TileMap::transformed(float cx, float cy, float scale_x, float scale_y, float angle,
                                     float offset_x, float offset_y) const {
    // With no scaling or turning the centre cancels out and only the offset remains. It is rounded
    // to whole pixels, so an offset of 2.4 moves by 2 and the pixels are moved without being
    // filtered.
    if (std::fabs(scale_x - 1.f) < 1e-4f && std::fabs(scale_y - 1.f) < 1e-4f && std::fabs(angle) < 1e-4f)
        return shifted(round_to_i32(offset_x), round_to_i32(offset_y));
    // std::max with the bound first turns a NaN scale into the bound.
    return rotated(cx, cy, std::max(0.001f, scale_x), std::max(0.001f, scale_y), angle, offset_x, offset_y,
                   false);
}

void map_points_flip_rotate(std::span<const PixelPoint> points, int32_t width, int32_t height,
                            FlipRotateMode mode, std::vector<PixelPoint>& out) {
    out.reserve(out.size() + points.size());
    const int64_t w1 = int64_t(width) - 1, h1 = int64_t(height) - 1;
    for (const auto& [x, y] : points) {
        // The point starts unchanged, so an axis the mode does not mention, or a mode value
        // outside the list, leaves it as it was.
        int64_t nx = x, ny = y;
        switch (mode) {
            case FlipRotateMode::FlipHorizontal: nx = w1 - x; break;
            case FlipRotateMode::FlipVertical: ny = h1 - y; break;
            case FlipRotateMode::Rotate180: nx = w1 - x; ny = h1 - y; break;
            // On a canvas 4 wide and 3 high, (0, 0) goes to (2, 0), the top right corner of the
            // turned canvas, which is 3 wide.
            case FlipRotateMode::Rotate90Clockwise: nx = h1 - y; ny = x; break;
            // On the same 4 × 3 canvas, (0, 0) goes to (0, 3), the bottom left corner of the
            // turned canvas.
            case FlipRotateMode::Rotate90CounterClockwise: nx = y; ny = w1 - x; break;
        }
        out.emplace_back(saturate_i32(nx), saturate_i32(ny));
    }
}

TileMap TileMap::from_dense_rect(const Rect& r, std::span<const float> premultiplied) {
    // Four floats make one pixel; leftover floats of an incomplete pixel are ignored.
    const size_t pixels = premultiplied.size() / 4;
    const float* buf = premultiplied.data();
    return tiles_from_rect_pixels(r, pixels, [buf](size_t index, size_t count, float* dst) {
        bool kept = false;
        for (const float* p = buf + index * 4; count > 0; --count, p += 4, dst += 4) {
            const float a = p[3];
            if (a <= 0.f) {
                std::memset(dst, 0, 4 * sizeof(float));
                continue;
            }
            // Tiles hold straight colour, so the premultiplication is undone: (0.2, 0.1, 0, 0.5)
            // becomes (0.4, 0.2, 0, 0.5). The division uses the alpha before it is capped, so
            // colour 1.5 at alpha 2 gives 0.75 at alpha 1.
            const float inv = 1.f / a;
            for (int c = 0; c < 3; ++c) dst[c] = std::min(1.f, std::max(0.f, p[c] * inv));
            dst[3] = std::min(a, 1.f);
            kept = true;
        }
        return kept;
    });
}

TileMap TileMap::from_pixel_rows(const Rect& r, std::span<const Rgba> pixels) {
    const Rgba* px = pixels.data();
    return tiles_from_rect_pixels(r, pixels.size(), [px](size_t index, size_t count, float* dst) {
        bool kept = false;
        for (const Rgba* p = px + index; count > 0; --count, ++p, dst += 4) {
            // Only pixels with alpha above zero are stored; the rest stay zeros.
            const bool visible = p->a > 0.f;
            // The colours are already straight here, so unlike from_dense_rect this neither
            // divides nor clamps them.
            const float f[4] = {p->r, p->g, p->b, p->a};
            if (visible)
                std::memcpy(dst, f, 4 * sizeof(float));
            else
                std::memset(dst, 0, 4 * sizeof(float));
            kept = kept || visible;
        }
        return kept;
    });
}

Rgba sample_tile_map_bilinear(const TileMap& map, float x, float y, bool nearest) {
    // Flooring before the conversion puts x = -0.5 in pixel -1; plain truncation would give 0.
    if (nearest) return map.read_pixel(to_i32(std::floor(x)), to_i32(std::floor(y)));
    // Pixel centres sit at +0.5, so x = 2.5 gives x0 = 2 with fx = 0, pixel column 2 alone, while
    // x = 3 gives fx = 0.5, an even mix of columns 2 and 3.
    const float x0f = std::floor(x - 0.5f), y0f = std::floor(y - 0.5f);
    const float fx = x - 0.5f - x0f, fy = y - 0.5f - y0f;
    const int32_t x0 = to_i32(x0f), y0 = to_i32(y0f);
    // At the last coordinate the neighbour repeats the pixel itself, since adding one would
    // overflow.
    const int32_t x1 = x0 == std::numeric_limits<int32_t>::max() ? x0 : x0 + 1;
    const int32_t y1 = y0 == std::numeric_limits<int32_t>::max() ? y0 : y0 + 1;
    const Rgba p00 = map.read_pixel(x0, y0), p10 = map.read_pixel(x1, y0);
    const Rgba p01 = map.read_pixel(x0, y1), p11 = map.read_pixel(x1, y1);
    const float A = (p11.a * fx + p01.a * (1.f - fx)) * fy + (p10.a * fx + p00.a * (1.f - fx)) * (1.f - fy);
    // The mix below divides by A, so this exit has to stay ahead of it.
    if (A <= 1e-6f) return Rgba{};
    // Each colour is weighted by its own alpha and divided by the mixed alpha. Halfway between
    // opaque red and a transparent pixel, A is 0.5 and red is 0.5 / 0.5 = 1: full red at half
    // alpha.
    auto mix = [&](float c00, float c10, float c01, float c11) {
        return ((1.f - fy) * (c10 * p10.a * fx + c00 * p00.a * (1.f - fx)) +
                fy * (c11 * p11.a * fx + c01 * p01.a * (1.f - fx))) /
               A;
    };
    return Rgba{mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g), mix(p00.b, p10.b, p01.b, p11.b),
                std::min(A, 1.f)};
}

void sample_pixels_at_points(const TileMap& map, std::span<const PointF> points, float ox1, float ox2,
                             float oy1, float oy2, std::vector<std::array<float, 3>>& out) {
    out.reserve(out.size() + points.size());
    const float ox = ox1 + ox2, oy = oy1 + oy2;
    for (const auto& [x, y] : points) {
        // One entry is appended per point, whatever the pixel's alpha, so the new entries line up
        // with `points`. The alpha itself is not reported.
        const Rgba p = map.read_pixel(to_i32(std::floor(ox + x)), to_i32(std::floor(y + oy)));
        out.push_back({p.r, p.g, p.b});
    }
}

}  // namespace orvane
