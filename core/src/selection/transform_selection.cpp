/*
 * Transforms the selection by inverse mapping: every document pixel is carried back through the
 * move, turn and scale to a point in the old mask, which is sampled bilinearly. Document tiles are
 * computed in parallel, each with its own CachedMaskReader, and tiles that cannot receive anything
 * come back as null. The tiles are then gathered into a new mask on the calling thread, and the
 * session is changed only at the very end.
 */
#include "selection/transform_selection.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numeric.h"
#include "base/parallel.h"
#include "pixels/tile_map_bounds.h"
#include "pixels/tile_region_ops.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// Reads a mask pixel by pixel, remembering the last tile looked up (bilinear samples of
// neighbouring pixels mostly fall in the same tile).
class CachedMaskReader {
public:
    explicit CachedMaskReader(const MaskTiles& mask) : mask_(mask) {}
    float at(int32_t x, int32_t y) {
        const int32_t tx = tile_of(x), ty = tile_of(y);
        if (!cached_ || tx != tx_ || ty != ty_) {
            // A missing tile is remembered as null too, so empty areas are not looked up again for
            // each pixel.
            tile_ = mask_.tile(tx, ty);
            tx_ = tx, ty_ = ty, cached_ = true;
        }
        return tile_ ? tile_[size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))] : 0.f;
    }

private:
    const MaskTiles& mask_;
    const float* tile_ = nullptr;
    int32_t tx_ = 0, ty_ = 0;
    bool cached_ = false;
};

// Wrapping add, as the pixel grid's neighbour of the last column does.
int32_t next(int32_t v) { return int32_t(uint32_t(v) + 1u); }

}  // namespace

Status transform_selection_mask(EditSession& session, float sx, float sy, float angle, float dx, float dy) {
    const Document& doc = session.document;
    if (!doc.selection) return CoreError::message("nothing selected");
    const MaskTiles src = *doc.selection;
    const Rect canvas{0, 0, int32_t(doc.width), int32_t(doc.height)};
    // Only values inside the canvas set the centre, while the sampling below reads src everywhere,
    // so parts lying outside the document can be brought in.
    const std::optional<Rect> b = mask_nonzero_bounds(src, canvas);
    if (!b) return CoreError::message("selection is empty");
    const float cx = float(b->x) + float(b->width) * 0.5f, cy = float(b->y) + float(b->height) * 0.5f;
    const float theta = angle * 0.017453292f;
    const float s = std::sin(theta), c = std::cos(theta);
    // The floor of 0.01 keeps the divisions below finite and turns zero or negative percentages
    // into 1 % instead of a mirror image.
    const float fx = std::max(sx / 100.f, 0.01f), fy = std::max(sy / 100.f, 0.01f);
    // Undoes the turn first and the scale second, so scaling acts along the mask's own axes. The
    // final 0.5 goes from pixel centres to sample indices: at 200 %, no turn or move and cx = 12,
    // pixel 15 has u = 3.5 and reads at 3.5 / 2 + 12 - 0.5 = 13.25, three quarters of column 13
    // and one quarter of column 14.
    auto source_x = [&](float u, float v) { return (c * u + s * v) / fx + cx - 0.5f; };
    auto source_y = [&](float u, float v) { return (c * v - s * u) / fy + cy - 0.5f; };
    // Destination tiles whose inverse image misses the source's tiles stay empty.
    const Rect stored = *tile_map_bounds(src);
    // The 2 pixels of slack cover the extra neighbour a bilinear sample reads and the rounding of
    // the corner mapping.
    const float reach_x0 = float(stored.x) - 2.f, reach_x1 = float(stored.right()) + 2.f;
    const float reach_y0 = float(stored.y) - 2.f, reach_y1 = float(stored.bottom()) + 2.f;

    const std::vector<TileCoord> coords = tile_coords_of_rect(canvas);
    auto tiles = parallel_collect(coords.size(), [&](size_t i) -> MaskTileRef {
        const Rect o = tile_overlap(coords[i], canvas);
        float lo_x = INFINITY, hi_x = -INFINITY, lo_y = INFINITY, hi_y = -INFINITY;
        // The mapping is affine, so the four corners of the tile's part bound the source position
        // of every pixel in it.
        for (const int64_t px : {int64_t(o.x), o.right()})
            for (const int64_t py : {int64_t(o.y), o.bottom()}) {
                const float u = float(px) - cx - dx, v = float(py) - cy - dy;
                const float X = source_x(u, v), Y = source_y(u, v);
                lo_x = std::min(lo_x, X), hi_x = std::max(hi_x, X), lo_y = std::min(lo_y, Y), hi_y = std::max(hi_y, Y);
            }
        if (hi_x < reach_x0 || lo_x > reach_x1 || hi_y < reach_y0 || lo_y > reach_y1)
            return nullptr;
        // The reader changes state on each lookup and must not be shared between tasks.
        CachedMaskReader read(src);
        MaskTileRef tile = make_zero_tile<kMaskTileFloats>();
        float* t = tile->floats();
        bool any = false;
        for (int64_t y = o.y; y < o.bottom(); ++y)
            for (int64_t x = o.x; x < o.right(); ++x) {
                const float u = float(x) + 0.5f - cx - dx, v = float(y) + 0.5f - cy - dy;
                const float X = source_x(u, v), Y = source_y(u, v);
                const int32_t x0 = to_i32(std::floor(X)), y0 = to_i32(std::floor(Y));
                const float tx = X - float(x0), ty = Y - float(y0);
                const float value = (1.f - ty) * ((1.f - tx) * read.at(x0, y0) + tx * read.at(next(x0), y0)) +
                                    ty * ((1.f - tx) * read.at(x0, next(y0)) + tx * read.at(next(x0), next(y0)));
                if (value > 0.f) {
                    t[size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(int32_t(x)))] = value;
                    any = true;
                }
            }
        // Dropping all-zero tiles is what lets result.empty() below mean that nothing landed on
        // the document.
        return any ? tile : nullptr;
    });
    MaskTiles result;
    for (size_t i = 0; i < coords.size(); ++i)
        if (tiles[i]) result.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    if (result.empty()) return session.set_selection(std::nullopt);
    return session.set_selection(std::move(result));
}

}  // namespace orvane
