/*
 * Moves the selected pixels in a fixed order: copy them, fill the area they came from, lay the
 * copy shifted over the filled layer, then shift the selection. The fill, the layer replacement
 * and the selection change are recorded separately inside one step group and merged at the end.
 * Once the fill has succeeded, each later failure goes through failed_after_taking_back.
 */
#include "paint/content_aware_move.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/parallel.h"
#include "model/active_raster_layer.h"
#include "model/undo_steps_pixels.h"
#include "paint/content_aware_fill.h"
#include "model/step_take_back.h"
#include "pixels/blend/blend_mode.h"
#include "pixels/blend/pixel_compositing.h"
#include "pixels/tile_region_ops.h"
#include "selection/copy_source_pixels.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// `base` with every pixel of `moving` whose alpha is above 0 composited over it (Normal).
TileMap composited_over(TileMap base, const TileMap& moving) {
    for (const TileCoord& c : moving.sorted_coords()) {
        const float* src = moving.tile(c.tx, c.ty);
        // Checked before tile_mut, so a tile with nothing to lay down never asks for a writable
        // tile in the base.
        if (!color_tile_has_content(src)) continue;
        float* dst = base.tile_mut(c.tx, c.ty);
        for (size_t p = 0; p < kMaskTileFloats; ++p) {
            const float* s = src + 4 * p;
            // Written as a negation so that a NaN alpha is skipped too.
            if (!(s[3] > 0.f)) continue;
            Rgba d{dst[4 * p], dst[4 * p + 1], dst[4 * p + 2], dst[4 * p + 3]};
            blend_pixel_over_unit(d, Rgba{s[0], s[1], s[2], s[3]}, BlendMode::Normal);
            dst[4 * p] = d.r, dst[4 * p + 1] = d.g, dst[4 * p + 2] = d.b, dst[4 * p + 3] = d.a;
        }
    }
    return base;
}

// The selection's values inside the document, moved by (dx, dy) and no longer clipped.
MaskTiles moved_selection(const MaskTiles& selection, const Rect& doc, int32_t dx, int32_t dy) {
    MaskTiles out;
    const std::optional<Rect> bounds = mask_nonzero_bounds(selection, doc);
    if (!bounds) return out;
    for (const TileCoord& c : tile_coords_of_rect(*bounds)) {
        const float* src = selection.tile(c.tx, c.ty);
        // An absent tile holds no selected pixels.
        if (!src) continue;
        const Rect o = tile_overlap(c, *bounds);
        for (int64_t y = o.y; y < o.bottom(); ++y)
            for (int64_t x = o.x; x < o.right(); ++x) {
                const float v = src[size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(int32_t(x)))];
                // Summed in 64 bits so a large offset cannot overflow: x = 100 with dx =
                // 2147483647 gives 2147483747, which the range check below drops.
                const int64_t nx = x + dx, ny = y + dy;
                if (v > 0.f && nx >= INT32_MIN && nx <= INT32_MAX && ny >= INT32_MIN && ny <= INT32_MAX)
                    out.write_value(int32_t(nx), int32_t(ny), v);
            }
    }
    return out;
}

}  // namespace

Status content_aware_move(EditSession& session, int32_t dx, int32_t dy) {
    Result<LayerId> layer = active_raster_layer_id(session);
    ORVANE_TRY(layer);
    if (!session.document.selection) return CoreError::message("select the area to move first");
    // Copied now because it is needed again after the fill and the layer step.
    const MaskTiles kept = *session.document.selection;
    // Must come before the fill, which overwrites these pixels on the layer.
    Result<CopiedPixels> moving = copy_source_pixels(session, false);
    ORVANE_TRY(moving);

    EditSession::StepGroup group(session);
    // A plain return is enough here, since a failed fill records nothing.
    ORVANE_TRY(fill_selection_content_aware(session));
    Result<const TileMap*> filled = session.document.layer_tiles(*layer);
    if (!filled.ok()) return failed_after_taking_back(session, group, std::move(filled).error());
    // The filled layer is the base, so where the destination overlaps the old area the moved
    // pixels lie on top of the fill.
    TileMap result = composited_over(**filled, moving->tiles.shifted(dx, dy));
    Status moved = session.execute(std::make_unique<ReplaceLayerTiles>(*layer, std::move(result), "Content-Aware Move"));
    if (!moved.ok()) return failed_after_taking_back(session, group, std::move(moved).error());

    const Rect doc{0, 0, int32_t(session.document.width), int32_t(session.document.height)};
    // In a document 100 wide, a value at x = 90 moved by 20 is kept at x = 110.
    Status selected = session.set_selection(moved_selection(kept, doc, dx, dy));
    if (!selected.ok()) return failed_after_taking_back(session, group, std::move(selected).error());
    group.merge("Content-Aware Move");
    return {};
}

}  // namespace orvane
