/*
 * Turns a clicked position into a mask of similar colour, narrows the mask to the document's
 * selection, and scales down the layer's alpha where the mask has weight. magic_eraser chains two
 * halves: magic_eraser_tiles only reads the document and returns new tiles, while
 * commit_magic_eraser is the half that executes undo steps on the session. An error in the
 * computation therefore returns before any step is executed.
 */
#include "paint/magic_eraser.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "base/cancel_flag.h"
#include "base/numeric.h"
#include "base/work_progress.h"
#include "composite/compositor.h"
#include "model/active_raster_layer.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"
#include "model/step_take_back.h"
#include "pixels/tile_pixel_walk.h"
#include "selection/color_region.h"
#include "selection/mask_combine.h"

namespace orvane {
namespace {

// The region of similar colour around (x, y) over the document rectangle.
Result<MaskTiles> erase_region(const Document& document, const TileMap& layer, int32_t x, int32_t y,
                               float tolerance, bool contiguous, bool anti_alias, bool sample_all_layers) {
    const Rect doc{0, 0, int32_t(document.width), int32_t(document.height)};
    if (sample_all_layers) {
        DenseBuffer flat;
        {
            const ProgressStage read(0.0, 0.5);
            flat = composite_visible_layers(document, doc);
        }
        const ProgressStage walk(0.5, 1.0);
        if (!anti_alias) return color_region_mask_merged(flat, doc, x, y, tolerance, contiguous);
        const PixelSampler sample = [&flat](int32_t px, int32_t py) { return flat.pixel_at(px, py); };
        return color_region_mask_antialiased(sample, doc, x, y, tolerance, contiguous);
    }
    // This test applies only when the layer itself is sampled; with sample_all_layers a click on a
    // transparent layer pixel still goes ahead, using the merged colour. The negated comparison
    // also rejects a NaN alpha.
    if (!(layer.read_pixel(x, y).a > 0.f)) return CoreError::message("nothing to erase here");
    if (!anti_alias) return color_region_mask_layer(layer, doc, x, y, tolerance, contiguous);
    const PixelSampler sample = [&layer](int32_t px, int32_t py) { return layer.read_pixel(px, py); };
    return color_region_mask_antialiased(sample, doc, x, y, tolerance, contiguous);
}

}  // namespace

TileMap magic_eraser_pixel_pass(const TileMap& tiles, const MaskTiles* weights, float factor) {
    // The selection-weighted walk mixes old + w · (new − old) on every channel, which is
    // the erasing rule when the new pixel only has its alpha scaled.
    return map_layer_pixels_in_selection(tiles, weights, [factor](float* rgba, size_t count) {
        // Only every fourth float, the alpha, is scaled. With alpha 0.8, factor 0.25 and weight
        // 0.5, the new alpha is 0.2 and the walk stores 0.8 + 0.5 · (0.2 − 0.8) = 0.5.
        for (size_t i = 0; i < count; ++i) rgba[4 * i + 3] *= factor;
    });
}

Result<TileMap> magic_eraser_tiles(const Document& document, LayerId layer, int32_t x, int32_t y, float tolerance,
                                   bool contiguous, bool anti_alias, bool sample_all_layers, float opacity) {
    Result<const TileMap*> tiles = document.layer_tiles(layer);
    ORVANE_TRY(tiles);
    const TileMap& working = **tiles;
    Result<MaskTiles> region = [&] {
        // The walk is most of the work; the pass over the pixels ends it.
        const ProgressStage walk(0.0, 0.8);
        return erase_region(document, working, x, y, clamp01(std::isnan(tolerance) ? 0.f : tolerance), contiguous,
                            anti_alias, sample_all_layers);
    }();
    ORVANE_TRY(region);
    // A stop raised during the walk ends here, before the region is used for erasing.
    if (stop_raised()) return CoreError::stopped();
    // The region walk is not given the selection, so the seed may lie outside it and a contiguous
    // region may reach selected pixels through unselected ones. Only the result is cut down here.
    if (document.selection) *region = combine_masks(*region, *document.selection, SelectionMode::Intersect);
    // Opacity 0.3 keeps 0.7 of the alpha and opacity 1 keeps none. NaN counts as opacity 0, which
    // leaves the alpha as it was.
    const float keep = 1.f - clamp01(std::isnan(opacity) ? 0.f : opacity);
    TileMap erased = magic_eraser_pixel_pass(working, &*region, keep);
    erased.prune_empty_tiles();
    return erased;
}

Status commit_magic_eraser(EditSession& session, LayerId layer, TileMap erased) {
    auto step = std::make_unique<ReplaceLayerTiles>(layer, std::move(erased), "Magic Eraser");
    if (!session.document.is_background_layer(layer)) return session.execute(std::move(step));
    // Erasing the background turns it into an ordinary layer, in the same undo step.
    EditSession::StepGroup group(session);
    // A copy is edited, so the layer's own name changes only when the SetLayerProps step runs.
    LayerProps props = session.document.find_layer(layer)->props;
    props.name = "Layer 0";
    ORVANE_TRY(session.execute(std::make_unique<SetLayerProps>(layer, std::move(props), "Rename Layer")));
    Status erased_status = session.execute(std::move(step));
    // The rename has already been executed at this point, so a failure here has to take it back as
    // well as report the error.
    if (!erased_status.ok()) return failed_after_taking_back(session, group, std::move(erased_status).error());
    group.merge("Magic Eraser");
    return {};
}

Status magic_eraser(EditSession& session, int32_t x, int32_t y, float tolerance, bool contiguous, bool anti_alias,
                    bool sample_all_layers, float opacity) {
    Result<LayerId> layer = active_raster_layer_id(session);
    ORVANE_TRY(layer);
    Result<TileMap> erased = magic_eraser_tiles(session.document, *layer, x, y, tolerance, contiguous, anti_alias,
                                                sample_all_layers, opacity);
    ORVANE_TRY(erased);
    return commit_magic_eraser(session, *layer, std::move(*erased));
}

}  // namespace orvane
