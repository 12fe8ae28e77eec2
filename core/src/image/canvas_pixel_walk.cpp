/*
 * Recolours in three stages: list the tiles that can matter, compute their replacements in
 * parallel, then put these into the result on the calling thread. The workers read the source
 * tiles and write only to their own copies, so they need no lock.
 */
#include "image/canvas_pixel_walk.h"

#include <algorithm>
#include <vector>

#include "base/parallel.h"

namespace orvane {

TileMap recolour_canvas_pixels(const TileMap& tiles, const MaskTiles* selection, int32_t width, int32_t height,
                               const CanvasPixelFn& fn) {
    TileMap result = tiles;
    std::vector<TileCoord> visit;
    for (const TileCoord& c : tiles.sorted_coords()) {
        // Tile origins are computed in 64 bits, so a far-off tile is rejected without overflow;
        // the 32-bit products in the parallel part rely on this filter.
        const int64_t x0 = int64_t(c.tx) * kTileSize, y0 = int64_t(c.ty) * kTileSize;
        if (x0 + kTileSize <= 0 || y0 + kTileSize <= 0 || x0 >= width || y0 >= height) continue;
        if (selection && !selection->has_tile(c.tx, c.ty)) continue;
        visit.push_back(c);
    }
    auto mapped = parallel_collect(visit.size(), [&](size_t i) -> ColorTileRef {
        const TileCoord c = visit[i];
        const ColorTileRef& old = tiles.shared_tile(c.tx, c.ty);
        const float* weights = selection ? selection->tile(c.tx, c.ty) : nullptr;
        const int32_t x0 = c.tx * kTileSize, y0 = c.ty * kTileSize;
        const int32_t jx0 = std::max(0, -x0), jy0 = std::max(0, -y0);
        // Cuts off the part of an edge tile past the canvas: with width = x0 + 10 only columns 0
        // to 9 are visited.
        const int32_t jx1 = int32_t(std::min<int64_t>(kTileSize, int64_t(width) - x0));
        const int32_t jy1 = int32_t(std::min<int64_t>(kTileSize, int64_t(height) - y0));
        ColorTileRef out;
        for (int32_t j = jy0; j < jy1; ++j)
            for (int32_t k = jx0; k < jx1; ++k) {
                const size_t p = size_t(j) * kTileSize + size_t(k);
                const float w = weights ? weights[p] : 1.f;
                // Written as a negated comparison so that a NaN weight is skipped as well; the
                // alpha test below works the same way.
                if (!(w > 0.f)) continue;
                const float* px = old->floats() + 4 * p;
                if (!(px[3] > 0.f)) continue;
                const Rgba was{px[0], px[1], px[2], px[3]};
                const Rgb now = fn(x0 + k, y0 + j, was);
                // The copy is made at the first pixel that qualifies and carries the alpha along.
                // A tile without one returns null and stays shared.
                if (!out) out = copy_tile(*old);
                float* dst = out->floats() + 4 * p;
                // Full weight stores the new colour exactly, without rounding from the mix, and a
                // weight above 1 cannot overshoot. Below 1, old 0.2, new 0.6 and w = 0.25 give
                // 0.3.
                if (w >= 1.f) {
                    dst[0] = now.r, dst[1] = now.g, dst[2] = now.b;
                } else {
                    dst[0] = was.r + w * (now.r - was.r);
                    dst[1] = was.g + w * (now.g - was.g);
                    dst[2] = was.b + w * (now.b - was.b);
                }
            }
        return out;
    });
    for (size_t i = 0; i < visit.size(); ++i)
        if (mapped[i]) result.put_tile(visit[i].tx, visit[i].ty, std::move(mapped[i]));
    return result;
}

}  // namespace orvane
