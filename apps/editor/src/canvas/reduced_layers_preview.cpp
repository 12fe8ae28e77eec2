/*
 * Makes a preview picture from a document reduced to the canvas's level, as a work that the caller
 * can run on another thread. A caller checks that the document and operation qualify, takes a copy
 * holding the starting pixels and hands it over; the work reduces the layers, runs the operation
 * on the previewed layer and composites the result into texels. Reductions, snapped pixels and
 * partial composites stay in one shared store behind a mutex, so that a new parameter value can
 * reuse them. The time a picture took decides how coarse the next one is made.
 */
#include "canvas/reduced_layers_preview.h"

#include <algorithm>
#include <utility>

#include "base/cancel_flag.h"
#include "canvas/shown_cells.h"
#include "composite/compositor.h"
#include "ops/op_table.h"
#include "pixels/grid_snap.h"
#include "pixels/level_reduce.h"
#include "platform/system.h"

namespace orvane {

// Held by shared pointer because each work captures it too: a work still running keeps the store
// alive after this object is gone.
ReducedLayersPreview::ReducedLayersPreview(double picture_seconds) : kept_(std::make_shared<Kept>()) {
    kept_->picture_seconds = picture_seconds;
}

// Builds the missing pictures one level at a time, each from the one before. With levels at 2 and
// nothing built yet, the first comes from the base picture and the second from the first; if the
// second cannot be made, levels drops to 1 and the first is returned. The base picture must be
// set, and a returned pointer holds until the list grows or is cleared.
const LayerPreviewPicture* ReducedLayersPreview::Kept::further_picture(uint8_t& levels) {
    while (further.size() < levels) {
        std::optional<LayerPreviewPicture> next = (further.empty() ? *picture : further.back()).coarser();
        if (!next) break;
        further.push_back(std::move(*next));
    }
    levels = uint8_t(std::min<size_t>(levels, further.size()));
    return levels == 0 ? &*picture : &further[levels - 1];
}

const TileMap& ReducedLayersPreview::Kept::further_pixels(const TileMap& at_canvas, const Document& reduced,
                                                          uint8_t levels, bool snap) {
    if (levels == 0) return at_canvas;
    // The kept pixels serve again while the level count and the source tiles are the same, so a
    // drag over parameter values averages them once.
    if (further_levels != levels || !further_from.shares_all_tiles_with(at_canvas)) {
        further_levels = levels;
        further_from = at_canvas;
        further_at = reduce_tiles_to_level(at_canvas, reduced.width, reduced.height, levels);
        // Averaging leaves the grid even when it starts from snapped pixels: 10, 10, 10 and 11
        // give 10.25.
        if (snap) further_at = tiles_snapped_to_8bit_grid(further_at);
    }
    return further_at;
}

bool ReducedLayersPreview::applies(const Document& doc, const LayerOpInputs& inputs, std::string_view op_id,
                                   uint8_t level) {
    return op_previews_at_level(op_id) && stands_for(doc, inputs, level);
}

bool ReducedLayersPreview::stands_for(const Document& doc, const LayerOpInputs& inputs, uint8_t level) {
    return level != 0 && doc.width != 0 && doc.height != 0 && !inputs.selection && !inputs.flatten_onto_background &&
           !doc.quick_mask && document_reduces_to_levels(doc);
}

std::optional<Document> ReducedLayersPreview::copy_from_original(const Document& doc, LayerId layer,
                                                                 const TileMap& original) {
    // Revisions are handed out when first asked: asked here, every copy shares them.
    ask_map_revisions(doc);
    (void)original.revision();
    Document copy = doc.clone();
    Result<TileMap*> tiles = copy.layer_tiles_mut(layer);
    if (!tiles.ok()) return std::nullopt;
    **tiles = original;
    return copy;
}

void ReducedLayersPreview::keep_canvas_reductions(ReducedLayers& canvas, const Document& doc, uint8_t level) const {
    // The attempt to lock does not block; when it fails, the work does the reducing itself.
    const std::unique_lock lock(kept_->mutex, std::try_to_lock);
    if (lock.owns_lock()) kept_->layers.keep_from(canvas, doc, level);
}

size_t ReducedLayersPreview::layers_reduced_last() const {
    const std::lock_guard lock(kept_->mutex);
    return kept_->layers.last_reduced();
}

std::function<Result<std::shared_ptr<PreviewTexels>>()> ReducedLayersPreview::work(Document doc, LayerId layer,
                                                                                  LayerOpInputs inputs,
                                                                                  std::string op_id, ParamMap params,
                                                                                  uint8_t level,
                                                                                  std::optional<Rect> shown,
                                                                                  std::optional<Rect> pane) const {
    return [kept = kept_, doc = std::move(doc), layer, inputs = std::move(inputs), op = std::move(op_id),
            params = std::move(params), level, shown, pane]() -> Result<std::shared_ptr<PreviewTexels>> {
        // Held to the end of the work, since the kept picture, the snapped pixels and the
        // coarseness are read and changed throughout.
        const std::lock_guard lock(kept->mutex);
        std::optional<Document> reduced = kept->layers.document_at(doc, level);
        if (!reduced) return CoreError::message("the document does not reduce to the level");
        if (stop_raised()) return CoreError::stopped();
        const Rect pane_at = pane ? pane_rect_at_level(*pane, level, reduced->width, reduced->height) : Rect{};
        Result<TileMap*> tiles = reduced->layer_tiles_mut(layer);
        if (!tiles.ok()) return tiles.error();
        // The further pictures derive from this one, so they are dropped with it and the
        // coarseness starts again at the canvas's level.
        if (!kept->picture || !kept->picture->made_from(*reduced, layer, level)) {
            kept->picture = LayerPreviewPicture::make(*reduced, layer, level, {doc.width, doc.height});
            kept->further.clear();
            kept->coarser = 0;
        }
        // A pointwise operation on an 8-bit document runs on the level's pixels snapped to
        // the grid: its 8-bit tables then serve them (the reduced pixels are means, off it).
        const bool snap = doc.bit_depth == 8 && op_is_pointwise(op);
        // Tile sharing tells whether the layer still holds the pixels last snapped; a change of
        // parameters alone does not snap them again.
        if (snap && !kept->snapped_from.shares_all_tiles_with(**tiles)) {
            kept->snapped_from = **tiles;
            kept->snapped = tiles_snapped_to_8bit_grid(**tiles);
        }
        const TileMap& at_canvas = snap ? kept->snapped : **tiles;
        LayerOpInputs at_level = inputs;
        // With no reusable picture, the document is composited afresh with the result in its
        // layer. This path is not timed, so it stays at the canvas's level.
        if (!kept->picture) {
            at_level.context.rect = Rect{0, 0, int32_t(reduced->width), int32_t(reduced->height)};
            Result<TileMap> result = apply_op_to_shown_tiles(at_level, op, at_canvas, op_params_at_level(op, params, level),
                                                             doc.width, doc.height, level, shown);
            if (!result.ok()) return result.error();
            if (stop_raised()) return CoreError::stopped();
            **tiles = std::move(result).value();
            const DenseBuffer composite =
                composite_visible_layers(*reduced, shown_cells_at_level(doc.width, doc.height, level, shown));
            Result<std::shared_ptr<PreviewTexels>> texels =
                texels_cut_from_composite(doc.width, doc.height, level, shown, composite);
            if (texels.ok() && !pane_at.empty()) texels.value()->pane = pane_part(*reduced, composite, pane_at);
            return texels;
        }
        // The count goes in by reference and may be lowered, so the pixels fetched next are at the
        // same level as the picture.
        const LayerPreviewPicture* picture = kept->further_picture(kept->coarser);
        const TileMap& before = kept->further_pixels(at_canvas, *reduced, kept->coarser, snap);
        const uint8_t at = picture->level();
        // The clock starts once the coarser picture and pixels are made, so their one-time cost
        // does not push the next picture coarser.
        const double start = platform::monotonic_seconds();
        at_level.context.rect = Rect{0, 0, int32_t(size_at_level(doc.width, at)), int32_t(size_at_level(doc.height, at))};
        Result<TileMap> result = apply_op_to_shown_tiles(at_level, op, before, op_params_at_level(op, params, at),
                                                         doc.width, doc.height, at, shown);
        if (!result.ok()) return result.error();
        if (stop_raised()) return CoreError::stopped();
        // The pane's rectangle is on the canvas level's grid, so a coarser picture is asked for no
        // pane part.
        Result<std::shared_ptr<PreviewTexels>> texels =
            picture->picture(before, std::move(result).value(), shown,
                             pane_at.empty() || at != level ? std::nullopt : std::optional<Rect>(pane_at));
        // A picture longer than its share makes the next one a level coarser (a drag then
        // keeps showing pictures on a shared processor); one well within it, a level finer.
        const double seconds = platform::monotonic_seconds() - start;
        // With a share of 0.08 s, a picture over 0.08 s moves the next one coarser and one under
        // 0.02 s moves it finer; the gap between keeps the level from flipping back and forth.
        // From canvas level 3, one step reaches level 4, where coarsening ends. A failed operation
        // has returned by now and changes nothing.
        if (seconds > kept->picture_seconds && kept->coarser < kFurtherLevels && at < 4)
            ++kept->coarser;
        else if (seconds < kept->picture_seconds / 4 && kept->coarser > 0)
            --kept->coarser;
        return texels;
    };
}

}  // namespace orvane
