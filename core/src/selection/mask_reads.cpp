/*
 * Moves values between sparse mask tiles and dense row-major buffers, and finds the box of the
 * selected pixels. Most rectangle work is cut per tile by tile_overlap, so the inner loops index
 * one tile directly instead of looking up the map for every pixel. The buffer writers build their
 * tiles in parallel by coordinate index and store them afterwards in a plain loop, so no map is
 * changed from two threads. They drop a tile without a value above 0, even if it holds negative
 * values.
 */
#include "selection/mask_reads.h"

#include <algorithm>

#include "base/parallel.h"
#include "pixels/tile_map_bounds.h"
#include "pixels/tile_region_ops.h"

namespace orvane {

float mask_value_at(const MaskTiles& mask, int32_t x, int32_t y) {
    const float* t = mask.tile(tile_of(x), tile_of(y));
    return t ? t[size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))] : 0.f;
}

// The range check runs before any lookup, so a point outside the region is never full even where
// the mask has a tile. A NaN value fails the comparison and counts as not full.
bool mask_full_at(const MaskTiles& mask, int32_t ox, int32_t oy, int32_t w, int32_t h, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const float* t = mask.tile(tile_of(ox + x), tile_of(oy + y));
    return t && t[size_t(in_tile(oy + y)) * kTileSize + size_t(in_tile(ox + x))] >= 1.f;
}

MaskTileRef find_mask_tile(const MaskTiles& mask, int32_t tx, int32_t ty) { return mask.shared_tile(tx, ty); }

namespace {

// Widens the box [x0, x1] × [y0, y1] by the first and last value above 0 of each row of
// the overlap `o`, values read by `at(x, y)`.
template <class At>
void widen_by_rows(const Rect& o, At&& at, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) {
    // Each row is scanned inward from both ends and each scan stops at its first hit. For values
    // 0, 0, 0.5, 0, 1, 0 starting at x = 10, first becomes 12 and last 14.
    for (int64_t y = o.y; y < o.bottom(); ++y) {
        int64_t first = -1;
        for (int64_t x = o.x; x < o.right(); ++x)
            if (at(x, y) > 0.f) {
                first = x;
                break;
            }
        if (first < 0) continue;
        // A row with a single value above 0 keeps last equal to first, because the backward scan
        // stops short of first.
        int64_t last = first;
        for (int64_t x = o.right() - 1; x > first; --x)
            if (at(x, y) > 0.f) {
                last = x;
                break;
            }
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
}

std::optional<Rect> box_rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    // x1 is below x0 only while the callers' INT64_MAX and INT64_MIN starting values are
    // untouched, that is when no row had a hit. The corners are inclusive, hence the + 1: x0 = 12
    // and x1 = 14 give a width of 3.
    if (x1 < x0) return std::nullopt;
    return Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0 + 1), int32_t(y1 - y0 + 1)};
}

}  // namespace

std::optional<Rect> mask_nonzero_bounds(const MaskTiles& mask, const Rect& r) {
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (const TileCoord& c : mask.sorted_coords()) {
        const Rect o = tile_overlap(c, r);
        if (o.empty()) continue;
        const float* t = mask.tile(c.tx, c.ty);
        auto at = [t](int64_t x, int64_t y) {
            return t[size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(int32_t(x)))];
        };
        widen_by_rows(o, at, x0, y0, x1, y1);
    }
    return box_rect(x0, y0, x1, y1);
}

Rect mask_work_rect(const MaskTiles* mask, const Rect& r) {
    if (!mask) return r;
    const std::optional<Rect> bounds = tile_map_bounds(*mask);
    if (!bounds) return r;
    // The scan is limited to the box of the stored tiles. It crosses that whole box at once and
    // not tile by tile, so its reads go through mask_value_at, which gives 0 in the gaps between
    // tiles.
    const Rect o = Rect::intersection(*bounds, r);
    if (o.empty()) return r;
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    auto at = [mask](int64_t x, int64_t y) { return mask_value_at(*mask, int32_t(x), int32_t(y)); };
    widen_by_rows(o, at, x0, y0, x1, y1);
    return box_rect(x0, y0, x1, y1).value_or(r);
}

void mask_read_row(const MaskTiles& mask, int32_t x, int32_t y, int32_t width, float* out) {
    // The end is kept in 64 bits because x + width may pass the int32 range. A width of 0 or less
    // leaves out untouched.
    const int64_t end = int64_t(x) + width;
    for (int64_t at = x; at < end;) {
        const auto column = int32_t(at);
        // A run ends at the tile border or at the end of the row, whichever comes first. Starting
        // two pixels before a border with width 5, the runs are 2 and 3 long.
        const int64_t tile_end = std::min<int64_t>(end, (int64_t(tile_of(column)) + 1) * kTileSize);
        const size_t count = size_t(tile_end - at);
        if (const float* t = mask.tile(tile_of(column), tile_of(y)))
            std::copy_n(t + size_t(in_tile(y)) * kTileSize + size_t(in_tile(column)), count, out);
        else
            std::fill_n(out, count, 0.f);
        out += count;
        at = tile_end;
    }
}

void mask_read_rect_into(const MaskTiles& mask, const Rect& r, std::span<float> out) {
    if (r.empty()) return;
    // Each row has its own stretch of `out`, so the chunks need no lock; `out` must hold width ×
    // height floats.
    parallel_row_chunks(r.height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            mask_read_row(mask, r.x, int32_t(int64_t(r.y) + y), r.width, out.data() + size_t(y) * size_t(r.width));
    });
}

UnsetFloats mask_read_rect(const MaskTiles& mask, const Rect& r) {
    if (r.empty()) return {};
    UnsetFloats buf;
    buf.resize(size_t(r.width) * size_t(r.height));
    // Whatever the resize leaves in the buffer does not matter: every float is overwritten, absent
    // tiles as zeros.
    mask_read_rect_into(mask, r, buf);
    return buf;
}

std::vector<float> mask_values_in_rect(const MaskTiles& mask, const Rect& r) {
    const UnsetFloats values = mask_read_rect(mask, r);
    return {values.begin(), values.end()};
}

MaskTiles mask_from_buffer_window(const Rect& r, std::span<const float> buffer, size_t offset, size_t stride) {
    MaskTiles out;
    if (r.empty()) return out;
    const std::vector<TileCoord> coords = tile_coords_of_rect(r);
    auto tiles = parallel_collect(coords.size(), [&](size_t i) -> MaskTileRef {
        const Rect o = tile_overlap(coords[i], r);
        MaskTileRef tile = make_zero_tile<kMaskTileFloats>();
        bool any = false;
        for (int64_t y = o.y; y < o.bottom(); ++y) {
            // With r at (10, 20), offset 5 and stride 100, pixel (12, 21) is read from float 5 + 1
            // · 100 + 2 = 107.
            const float* src = buffer.data() + offset + size_t(y - r.y) * stride + size_t(int64_t(o.x) - r.x);
            float* dst = tile->floats() + size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(o.x));
            std::copy_n(src, o.width, dst);
            for (int32_t k = 0; k < o.width && !any; ++k) any = src[k] > 0.f;
        }
        return any ? tile : nullptr;
    });
    for (size_t i = 0; i < coords.size(); ++i)
        if (tiles[i]) out.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    return out;
}

MaskTiles mask_from_buffer(const Rect& r, std::span<const float> buffer) {
    return mask_from_buffer_window(r, buffer, 0, size_t(std::max(r.width, 0)));
}

MaskTiles mask_with_rect_from_buffer(const MaskTiles& mask, const Rect& r, std::span<const float> buffer) {
    MaskTiles out = mask;
    if (r.empty()) return out;
    const std::vector<TileCoord> coords = tile_coords_of_rect(r);
    auto tiles = parallel_collect(coords.size(), [&](size_t i) -> MaskTileRef {
        const Rect o = tile_overlap(coords[i], r);
        const MaskTileRef old = mask.shared_tile(coords[i].tx, coords[i].ty);
        // The old tile may be shared with other masks, so the new values go into a copy and never
        // into the tile itself.
        MaskTileRef tile = old ? copy_tile(*old) : make_zero_tile<kMaskTileFloats>();
        float* t = tile->floats();
        for (int64_t y = o.y; y < o.bottom(); ++y)
            std::copy_n(buffer.data() + size_t(y - r.y) * size_t(r.width) + size_t(int64_t(o.x) - r.x), o.width,
                        t + size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(o.x)));
        // The whole tile is tested and not only the overlap, since old values outside `r` can
        // still be above 0.
        const bool any = std::any_of(t, t + kMaskTileFloats, [](float v) { return v > 0.f; });
        return any ? tile : nullptr;
    });
    // A null entry removes the key, so a tile whose last selected pixels were overwritten does not
    // survive from the copied mask.
    for (size_t i = 0; i < coords.size(); ++i) mask_set_tile(out, coords[i].tx, coords[i].ty, std::move(tiles[i]));
    return out;
}

void mask_set_tile(MaskTiles& mask, int32_t tx, int32_t ty, MaskTileRef tile) {
    if (tile)
        mask.put_tile(tx, ty, std::move(tile));
    else
        mask.remove_tile(tx, ty);
}

}  // namespace orvane
