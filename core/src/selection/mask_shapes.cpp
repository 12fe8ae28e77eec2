#include "selection/mask_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/parallel.h"
#include "pixels/tile_region_ops.h"
#include "selection/mask_reads.h"

namespace orvane {

MaskTiles mask_from_rect(const Rect& r) {
    MaskTiles out;
    if (r.empty()) return out;
    for (const TileCoord& c : tile_coords_of_rect(r)) {
        const Rect o = tile_overlap(c, r);
        if (o.width == kTileSize && o.height == kTileSize) {
            MaskTileRef tile = make_zero_tile<kMaskTileFloats>();
            std::fill_n(tile->floats(), kMaskTileFloats, 1.f);
            out.put_tile(c.tx, c.ty, std::move(tile));
            continue;
        }
        float* t = out.tile_mut(c.tx, c.ty);
        for (int64_t y = o.y; y < o.bottom(); ++y)
            std::fill_n(t + size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(o.x)), o.width, 1.f);
    }
    return out;
}

MaskTiles ellipse_mask(const Rect& r) {
    if (r.empty()) return MaskTiles{};
    const float rx = float(r.width) * 0.5f, ry = float(r.height) * 0.5f;
    const float cx = float(r.x) + rx, cy = float(r.y) + ry;
    const size_t w = size_t(r.width);
    std::vector<float> buf(w * size_t(r.height));
    parallel_row_chunks(r.height, 64, [&](int32_t j0, int32_t j1) {
        for (int32_t j = j0; j < j1; ++j) {
            const float v = (float(j) + float(r.y) + 0.5f - cy) / ry;
            float* row = buf.data() + size_t(j) * w;
            for (int32_t i = 0; i < r.width; ++i) {
                const float u = (float(i) + float(r.x) + 0.5f - cx) / rx;
                const float gu = u / rx, gv = v / ry;
                const float g = std::sqrt(gu * gu + gv * gv);
                const float d = std::sqrt(u * u + v * v) - 1.f;
                row[i] = std::clamp(0.5f - d / std::max(g, 0.000001f), 0.f, 1.f);
            }
        }
    });
    return mask_from_buffer(r, buf);
}

}  // namespace orvane
