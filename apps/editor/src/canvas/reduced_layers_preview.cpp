#include "canvas/reduced_layers_preview.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/cancel_flag.h"
#include "canvas/shown_cells.h"
#include "composite/composite_part.h"
#include "composite/compositor.h"
#include "ops/op_table.h"
#include "pixels/level_reduce.h"

namespace orvane {

ReducedLayersPreview::ReducedLayersPreview() : kept_(std::make_shared<Kept>()) {}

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
    ask_map_revisions(doc);
    (void)original.revision();
    Document copy = doc.clone();
    Result<TileMap*> tiles = copy.layer_tiles_mut(layer);
    if (!tiles.ok()) return std::nullopt;
    **tiles = original;
    return copy;
}

void ReducedLayersPreview::keep_canvas_reductions(ReducedLayers& canvas, const Document& doc, uint8_t level) const {
    const std::unique_lock lock(kept_->mutex, std::try_to_lock);
    if (lock.owns_lock()) kept_->layers.keep_from(canvas, doc, level);
}

std::function<Result<std::shared_ptr<PreviewTexels>>()> ReducedLayersPreview::work(Document doc, LayerId layer,
                                                                                  LayerOpInputs inputs,
                                                                                  std::string op_id, ParamMap params,
                                                                                  uint8_t level,
                                                                                  std::optional<Rect> shown,
                                                                                  std::optional<Rect> pane) const {
    return [kept = kept_, doc = std::move(doc), layer, inputs = std::move(inputs), op = std::move(op_id),
            params = std::move(params), level, shown, pane]() -> Result<std::shared_ptr<PreviewTexels>> {
        const std::lock_guard lock(kept->mutex);
        std::optional<Document> reduced = kept->layers.document_at(doc, level);
        if (!reduced) return CoreError::message("the document does not reduce to the level");
        if (stop_raised()) return CoreError::stopped();
        Result<TileMap*> tiles = reduced->layer_tiles_mut(layer);
        if (!tiles.ok()) return tiles.error();
        LayerOpInputs at_level = inputs;
        at_level.context.rect = Rect{0, 0, int32_t(reduced->width), int32_t(reduced->height)};
        Result<TileMap> result = apply_op_to_shown_tiles(at_level, op, **tiles, op_params_at_level(op, params, level),
                                                         doc.width, doc.height, level, shown);
        if (!result.ok()) return result.error();
        if (stop_raised()) return CoreError::stopped();
        **tiles = std::move(result).value();
        // With a pane, every cell's texels and the pane's pixels are cut from one composite
        // of the whole level: a stack's effects and adjustment layers are most of the
        // picture's time, not composited twice.
        const Rect pane_at =
            pane ? pane_rect_at_level(*pane, level, reduced->width, reduced->height) : Rect{};
        std::optional<DenseBuffer> whole;
        if (!pane_at.empty() && !shown)
            whole = composite_visible_layers(*reduced, Rect{0, 0, int32_t(reduced->width), int32_t(reduced->height)});
        if (stop_raised()) return CoreError::stopped();
        Result<std::shared_ptr<PreviewTexels>> out =
            texels_of_shown_cells(doc.width, doc.height, level, shown, [&](const Rect& cell) {
                return whole ? reduced_texels_cut_from(*whole, cell, level) : reduced_texels_of_rect(*reduced, cell, level);
            });
        if (!out.ok() || pane_at.empty()) return out;
        out.value()->pane = whole ? cut_buffer(*whole, pane_at) : composite_visible_layers(*reduced, pane_at);
        return out;
    };
}

}  // namespace orvane
