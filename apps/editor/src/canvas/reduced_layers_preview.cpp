#include "canvas/reduced_layers_preview.h"

#include <algorithm>
#include <utility>

#include "base/cancel_flag.h"
#include "canvas/shown_cells.h"
#include "ops/op_table.h"
#include "pixels/level_reduce.h"

namespace orvane {

ReducedLayersPreview::ReducedLayersPreview() : kept_(std::make_shared<Kept>()) {}

bool ReducedLayersPreview::applies(const Document& doc, const LayerOpInputs& inputs, std::string_view op_id,
                                   uint8_t level) {
    return level != 0 && doc.width != 0 && doc.height != 0 && !inputs.selection && !inputs.flatten_onto_background &&
           !doc.quick_mask && op_previews_at_level(op_id) && document_reduces_to_levels(doc);
}

std::function<Result<std::shared_ptr<PreviewTexels>>()> ReducedLayersPreview::work(Document doc, LayerId layer,
                                                                                  LayerOpInputs inputs,
                                                                                  std::string op_id, ParamMap params,
                                                                                  uint8_t level,
                                                                                  std::optional<Rect> shown) const {
    return [kept = kept_, doc = std::move(doc), layer, inputs = std::move(inputs), op = std::move(op_id),
            params = std::move(params), level, shown]() -> Result<std::shared_ptr<PreviewTexels>> {
        const std::lock_guard lock(kept->mutex);
        std::optional<Document> reduced = kept->layers.document_at(doc, level);
        if (!reduced) return CoreError::message("the document does not reduce to the level");
        Result<TileMap*> tiles = reduced->layer_tiles_mut(layer);
        if (!tiles.ok()) return tiles.error();
        LayerOpInputs at_level = inputs;
        at_level.context.rect = Rect{0, 0, int32_t(reduced->width), int32_t(reduced->height)};
        Result<TileMap> result = apply_op_to_shown_tiles(at_level, op, **tiles, op_params_at_level(op, params, level),
                                                         doc.width, doc.height, level, shown);
        if (!result.ok()) return result.error();
        **tiles = std::move(result).value();
        return texels_of_shown_cells(doc.width, doc.height, level, shown,
                                     [&](const Rect& cell) { return reduced_texels_of_rect(*reduced, cell, level); });
    };
}

}  // namespace orvane
