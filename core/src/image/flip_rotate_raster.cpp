/*
 * Builds flipped or turned copies of tile maps by walking the destination and asking, for each
 * pixel, which source pixel lands there. Raster and mask maps share one template, which finds the
 * destination extent, fills its tiles in parallel and then collects them on the calling thread.
 * Points, rectangles and paths go through the forward formulas instead, and these must stay the
 * inverse of the pixel lookup. Pixel lookups count from W - 1 and H - 1 because they name whole
 * pixels, while positions count from W and H because they name edges.
 */
#include "image/flip_rotate_raster.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "base/parallel.h"
#include "pixels/tile_map_bounds.h"

namespace orvane {
namespace {

int32_t saturate_i32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The source pixel of destination pixel (x, y).
struct SourceOf {
    // Source canvas width and height less one, also for quarter turns, where the destination
    // canvas has the two swapped.
    int64_t w1, h1;
    uint8_t kind;
    void operator()(int64_t x, int64_t y, int64_t& sx, int64_t& sy) const {
        switch (kind) {
            case 0: sx = w1 - x; sy = y; break;
            case 1: sx = x; sy = h1 - y; break;
            case 2: sx = w1 - x; sy = h1 - y; break;
            // On a 4 × 3 canvas (w1 = 3, h1 = 2), destination (0, 0) takes source (0, 2): the
            // bottom-left pixel arrives at the top left, which is a clockwise turn.
            case 3: sx = y; sy = h1 - x; break;
            default: sx = w1 - y; sy = x; break;
        }
    }
};

// Copies one pixel of `Channels` floats when it carries something: alpha above 0 for
// colour, any value but 0 for masks.
template <size_t Channels>
bool copy_if_present(const float* src, float* dst) {
    if constexpr (Channels == 4) {
        // Written as a negated comparison so that a NaN alpha also counts as nothing to copy.
        if (!(src[3] > 0.f)) return false;
        std::memcpy(dst, src, 4 * sizeof(float));
        return true;
    } else {
        if (src[0] == 0.f) return false;
        dst[0] = src[0];
        return true;
    }
}

template <class Map, size_t Channels>
Map flip_rotate_tiles(const Map& source, uint32_t canvas_width, uint32_t canvas_height, uint8_t kind) {
    Map out;
    const std::optional<Rect> extent = tile_map_bounds(source);
    // With no extent there are no corners to map, so the result is an empty map.
    if (!extent) return out;

    // The destination extent: the source extent's corners mapped forward.
    const std::array<PixelPoint, 4> corners{
        PixelPoint{extent->x, extent->y}, PixelPoint{saturate_i32(extent->right() - 1), extent->y},
        PixelPoint{extent->x, saturate_i32(extent->bottom() - 1)},
        PixelPoint{saturate_i32(extent->right() - 1), saturate_i32(extent->bottom() - 1)}};
    // The corners are the first and last pixels, hence the -1 above: mapping the exclusive right
    // or bottom edge would shift the destination extent by one pixel.
    std::vector<PixelPoint> mapped;
    map_points_flip_rotate(corners, int32_t(std::min<uint32_t>(canvas_width, INT32_MAX)),
                           int32_t(std::min<uint32_t>(canvas_height, INT32_MAX)), FlipRotateMode(kind), mapped);
    int32_t x0 = mapped[0].first, x1 = x0, y0 = mapped[0].second, y1 = y0;
    // A flip or turn changes which corner is the smallest, so the extent is gathered over all
    // four. Both of its ends are inclusive.
    for (const auto& [x, y] : mapped) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    const std::vector<TileCoord> dest = tile_coords_in_rect(tile_of(x0), tile_of(x1), tile_of(y0), tile_of(y1));

    const SourceOf source_of{int64_t(canvas_width) - 1, int64_t(canvas_height) - 1, kind};
    // Each job fills only its own tile, and result k belongs to dest[k]. The output map itself is
    // not touched until the jobs are done.
    auto tiles = parallel_collect(dest.size(), [&](size_t k) -> typename Map::TileRef {
        const TileCoord d = dest[k];
        const int64_t ox = int64_t(d.tx) << kTileShift, oy = int64_t(d.ty) << kTileShift;
        // The part of this tile inside the destination extent, both ends included, so pixels that
        // cannot have a source are not visited.
        const int64_t px0 = std::max<int64_t>(ox, x0), px1 = std::min<int64_t>(ox + kTileSize - 1, x1);
        const int64_t py0 = std::max<int64_t>(oy, y0), py1 = std::min<int64_t>(oy + kTileSize - 1, y1);
        typename Map::TileRef made;
        // The source tile of the last pixel: neighbouring pixels mostly share it.
        int64_t cached_tx = INT64_MIN, cached_ty = INT64_MIN;
        const float* src_tile = nullptr;
        for (int64_t y = py0; y <= py1; ++y) {
            for (int64_t x = px0; x <= px1; ++x) {
                int64_t sx = 0, sy = 0;
                source_of(x, y, sx, sy);
                // The shift rounds down for negative positions and the mask below gives the
                // matching offset: source x = -1 falls in tile -1 at offset kTileSize - 1.
                const int64_t stx = sx >> kTileShift, sty = sy >> kTileShift;
                if (stx != cached_tx || sty != cached_ty) {
                    // A missing tile is remembered as well, as a null pointer, so an empty stretch
                    // costs one lookup per source tile rather than one per pixel.
                    cached_tx = stx, cached_ty = sty;
                    const bool in_range = stx >= INT32_MIN && stx <= INT32_MAX && sty >= INT32_MIN && sty <= INT32_MAX;
                    src_tile = in_range ? source.tile(int32_t(stx), int32_t(sty)) : nullptr;
                }
                if (!src_tile) continue;
                const size_t si = (size_t(sy & (kTileSize - 1)) * kTileSize + size_t(sx & (kTileSize - 1))) * Channels;
                if (!made) {
                    // Only allocated once a pixel is known to arrive.
                    const float* probe = src_tile + si;
                    // Must stay the same test as in copy_if_present; a looser one here would
                    // create tiles that receive no pixel.
                    if (!(Channels == 4 ? probe[3] > 0.f : probe[0] != 0.f)) continue;
                    made = make_zero_tile<Channels * kTileSize * kTileSize>();
                }
                const size_t di = (size_t(y - oy) * kTileSize + size_t(x - ox)) * Channels;
                copy_if_present<Channels>(src_tile + si, made->floats() + di);
            }
        }
        return made;
    });
    for (size_t k = 0; k < dest.size(); ++k) {
        // A null entry is a tile that received no pixel, and leaving it out keeps the map sparse.
        if (!tiles[k]) continue;
        (void)out.put_tile(dest[k].tx, dest[k].ty, std::move(tiles[k]));
    }
    return out;
}

// Clamps before the cast, because converting a double outside the 32-bit range is undefined.
int32_t saturate_to_i32(double v) { return int32_t(std::clamp<double>(v, double(INT32_MIN), double(INT32_MAX))); }

}  // namespace

TileMap flip_rotate_raster(const TileMap& tiles, uint32_t canvas_width, uint32_t canvas_height, uint8_t kind) {
    return flip_rotate_tiles<TileMap, 4>(tiles, canvas_width, canvas_height, kind);
}

MaskTiles flip_rotate_mask(const MaskTiles& mask, uint32_t canvas_width, uint32_t canvas_height, uint8_t kind) {
    return flip_rotate_tiles<MaskTiles, 1>(mask, canvas_width, canvas_height, kind);
}

Point2f flip_rotate_point(Point2f p, uint32_t canvas_width, uint32_t canvas_height, uint8_t kind) {
    const float w = float(canvas_width), h = float(canvas_height);
    switch (kind) {
        case 0: return {w - p.x, p.y};
        case 1: return {p.x, h - p.y};
        case 2: return {w - p.x, h - p.y};
        case 3: return {h - p.y, p.x};
        default: return {p.y, w - p.x};
    }
}

Rect flip_rotate_rect(const Rect& r, uint32_t canvas_width, uint32_t canvas_height, uint8_t kind) {
    const double w = canvas_width, h = canvas_height;
    // Worked in double because an edge or a difference such as w - right may not fit in 32 bits.
    // Example on a 100 × 50 canvas: {10, 5, 20, 10} turned clockwise has its left edge at 50 - 15
    // = 35 and its top at 10, and becomes {35, 10, 10, 20}.
    const double left = r.x, top = r.y, right = double(r.right()), bottom = double(r.bottom());
    double nx = left, ny = top;
    int32_t nw = r.width, nh = r.height;
    switch (kind) {
        case 0: nx = w - right; break;
        case 1: ny = h - bottom; break;
        case 2: nx = w - right; ny = h - bottom; break;
        case 3: nx = h - bottom; ny = left; std::swap(nw, nh); break;
        default: nx = top; ny = w - right; std::swap(nw, nh); break;
    }
    return Rect{saturate_to_i32(nx), saturate_to_i32(ny), nw, nh};
}

VecPath flip_rotate_path(const VecPath& path, uint32_t canvas_width, uint32_t canvas_height, uint8_t kind) {
    VecPath out = path;
    for (SubPath& sub : out.subpaths)
        for (Anchor& a : sub.anchors) {
            // All three points take the full map, canvas offset included, so they are treated as
            // canvas positions and not as offsets from one another.
            a.p = flip_rotate_point(a.p, canvas_width, canvas_height, kind);
            a.i = flip_rotate_point(a.i, canvas_width, canvas_height, kind);
            a.o = flip_rotate_point(a.o, canvas_width, canvas_height, kind);
        }
    return out;
}

}  // namespace orvane
