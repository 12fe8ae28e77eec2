/*
 * Turns a mask into outline segments by thresholding the part near the view into a grid of 0 and 1
 * bytes and comparing neighbouring cells. Tiles are read in parallel into the grid, then one scan
 * over row boundaries emits horizontal runs and a second, going down the rows, opens and closes
 * vertical ones. Both scans rely on the grid's extra pixel on every side, so they can look one
 * cell past the region without bounds checks.
 */
#include "selection/selection_outline.h"

#include <algorithm>
#include <cstring>

#include "base/parallel.h"
#include "pixels/tile_map_bounds.h"
#include "pixels/tile_region_ops.h"

namespace orvane {

std::vector<EdgeSegment> selection_edge_segments(const MaskTiles& mask, const Rect& view) {
    std::vector<EdgeSegment> out;
    const std::optional<Rect> bounds = tile_map_bounds(mask);
    if (!bounds) return out;
    // Computed in 64 bits and clamped, so a view at the limits of int32_t cannot overflow.
    const Rect grown{int32_t(std::max<int64_t>(int64_t(view.x) - 1, INT32_MIN)),
                     int32_t(std::max<int64_t>(int64_t(view.y) - 1, INT32_MIN)),
                     int32_t(std::min<int64_t>(int64_t(view.width) + 2, INT32_MAX)),
                     int32_t(std::min<int64_t>(int64_t(view.height) + 2, INT32_MAX))};
    const Rect region = Rect::intersection(*bounds, grown);
    if (region.empty()) return out;
    const int64_t X0 = region.x, Y0 = region.y, X1 = region.right(), Y1 = region.bottom();

    // The grid with a border of one pixel, read from the mask as well.
    const size_t gw = size_t(X1 - X0 + 2), gh = size_t(Y1 - Y0 + 2);
    // The border holds real mask values, so a selection that continues past the region shows no
    // false edge where the region cuts it. Cells without a tile stay 0.
    std::vector<uint8_t> grid(gw * gh, 0);
    const Rect area{int32_t(X0 - 1), int32_t(Y0 - 1), int32_t(gw), int32_t(gh)};
    // Each tile fills its own part of the grid, so the tiles are read on the pool.
    const std::vector<TileCoord> coords = mask.sorted_coords();
    parallel_for_index(coords.size(), [&](size_t i) {
        const TileCoord& c = coords[i];
        const Rect o = tile_overlap(c, area);
        if (o.empty()) return;
        const float* t = mask.tile(c.tx, c.ty);
        for (int64_t y = o.y; y < o.bottom(); ++y) {
            const float* src = t + size_t(in_tile(int32_t(y))) * kTileSize;
            uint8_t* dst = grid.data() + size_t(y - area.y) * gw;
            for (int64_t x = o.x; x < o.right(); ++x) dst[size_t(x - area.x)] = src[size_t(in_tile(int32_t(x)))] >= 0.5f;
        }
    });
    auto row = [&](int64_t y) { return grid.data() + size_t(y - area.y) * gw; };  // document row y
    auto at = [&](const uint8_t* r, int64_t x) { return r[size_t(x - area.x)]; };

    // Runs to Y1 inclusive, because the boundary y lies between rows y - 1 and y and the last one
    // is below the region's bottom row.
    for (int64_t y = Y0; y <= Y1; ++y) {
        const uint8_t *above = row(y - 1), *below = row(y);
        if (std::memcmp(above, below, gw) == 0) continue;
        int64_t start = -1;
        for (int64_t x = X0; x < X1; ++x) {
            // Only a difference counts, not which side is selected, so a run continues where the
            // selected side swaps.
            const bool differ = at(above, x) != at(below, x);
            if (differ && start < 0) start = x;
            if (!differ && start >= 0) {
                out.push_back({int32_t(start), int32_t(y), int32_t(x), int32_t(y)});
                start = -1;
            }
        }
        if (start >= 0) out.push_back({int32_t(start), int32_t(y), int32_t(X1), int32_t(y)});
    }

    struct Run {
        int64_t x, start;
    };
    std::vector<Run> open;
    std::vector<int64_t> positions;
    for (int64_t y = Y0; y < Y1; ++y) {
        const uint8_t* r = row(y);
        // Equal rows share their edge positions, so the list is rebuilt only on a change; the
        // first row has no list to reuse yet.
        if (y == Y0 || std::memcmp(r, row(y - 1), gw) != 0) {
            positions.clear();
            for (int64_t x = X0; x <= X1; ++x)
                if (at(r, x - 1) != at(r, x)) positions.push_back(x);
        }
        std::vector<Run> kept;
        for (const Run& run : open) {
            // The positions were gathered from left to right, and the binary search needs that
            // order.
            if (std::binary_search(positions.begin(), positions.end(), run.x))
                kept.push_back(run);
            else
                out.push_back({int32_t(run.x), int32_t(run.start), int32_t(run.x), int32_t(y)});
        }
        open = std::move(kept);
        for (int64_t x : positions)
            if (std::none_of(open.begin(), open.end(), [x](const Run& run) { return run.x == x; }))
                open.push_back({x, y});
    }
    // Runs still open after the last row end at the region's bottom.
    for (const Run& run : open) out.push_back({int32_t(run.x), int32_t(run.start), int32_t(run.x), int32_t(Y1)});
    return out;
}

}  // namespace orvane
