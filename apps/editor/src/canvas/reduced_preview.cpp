/*
 * Keeps a reduced copy of a document from which preview pictures can be made repeatedly. Making it
 * reduces the other layers, the masks and the previewed layer's starting pixels once; each picture
 * then runs the operation on those pixels, puts the result into a fresh clone and renders the
 * shown cells from it. A picture leaves the kept state unchanged, so one parameter value does not
 * build on the last.
 */
#include "canvas/reduced_preview.h"

#include <utility>

#include "base/cancel_flag.h"
#include "canvas/display_textures.h"
#include "canvas/mapped_layers_document.h"
#include "canvas/shown_cells.h"
#include "composite/compositor.h"
#include "ops/op_table.h"
#include "pixels/level_reduce.h"

namespace orvane {

bool ReducedPreviewDocument::applies(const Document& doc, const LayerOpInputs& inputs) {
    return doc.width != 0 && doc.height != 0 && !inputs.flatten_onto_background && layers_blend_pixel_by_pixel(doc);
}

std::optional<ReducedPreviewDocument> ReducedPreviewDocument::make(const Document& doc, LayerId layer,
                                                                   const TileMap& original, const LayerOpInputs& inputs,
                                                                   uint8_t level) {
    if (!applies(doc, inputs)) return std::nullopt;
    const uint32_t w = doc.width, h = doc.height;
    // The layer's own pixels are reduced from the original the preview starts from.
    Document others = doc.clone();
    // The layer is emptied in the clone so that its current pixels are not reduced for nothing.
    // Its place in the reduced document stays empty until a picture fills it in a clone.
    Result<TileMap*> own = others.layer_tiles_mut(layer);
    if (!own.ok()) return std::nullopt;
    **own = TileMap{};
    std::optional<Document> carried = document_with_carried_layers(
        others, size_at_level(w, level), size_at_level(h, level),
        [&](const TileMap& t) { return reduce_tiles_to_level(t, w, h, level); },
        [&](const MaskTiles& m) { return reduce_mask_to_level(m, w, h, level); });
    if (!carried) return std::nullopt;
    Document& reduced = *carried;
    ReducedPreviewDocument out;
    out.width_ = w;
    out.height_ = h;
    out.level_ = level;
    out.layer_ = layer;
    out.original_ = reduce_tiles_to_level(original, w, h, level);
    out.inputs_ = inputs;
    // The selection has to match the reduced pixels, and it must be taken before the reduced
    // document is moved away below.
    if (inputs.selection) out.inputs_.selection = reduced.selection;
    out.inputs_.context.rect = Rect{0, 0, int32_t(reduced.width), int32_t(reduced.height)};
    out.reduced_ = std::move(reduced);
    return out;
}

Result<std::shared_ptr<PreviewTexels>> ReducedPreviewDocument::picture(std::string_view op_id, const ParamMap& params,
                                                                      const std::optional<Rect>& shown,
                                                                      const std::optional<Rect>& pane) const {
    // The sizes passed are the full document's, since the shown area is in document pixels; the
    // level brings the area down to the tiles.
    Result<TileMap> result = apply_op_to_shown_tiles(inputs_, op_id, original_, op_params_at_level(op_id, params, level_),
                                                     width_, height_, level_, shown);
    if (!result.ok()) return result.error();
    if (stop_raised()) return CoreError::stopped();
    Document doc = reduced_.clone();
    Result<TileMap*> tiles = doc.layer_tiles_mut(layer_);
    if (!tiles.ok()) return tiles.error();
    **tiles = std::move(result).value();
    // The canvas's cells, each its reduced rectangle drawn as the canvas draws level-0
    // pixels (a lone layer's rows straight from its tiles, no composite of the cell).
    Result<std::shared_ptr<PreviewTexels>> out = texels_of_shown_cells(width_, height_, level_, shown, [&](const Rect& cell) {
        // Cells are laid out in document pixels, so their place and size are brought to the level
        // here. The render is then asked for level 0, because this document is already reduced.
        const Rect at_level{cell.x >> level_, cell.y >> level_, int32_t(size_at_level(uint32_t(cell.width), level_)),
                            int32_t(size_at_level(uint32_t(cell.height), level_))};
        return render_view_rect(ViewPasses{}, doc, at_level, 0);
    });
    if (!out.ok() || !pane) return out;
    // A pane whose rectangle comes out empty on the level is not composited, and the texels are
    // returned without it.
    if (const Rect at_level = pane_rect_at_level(*pane, level_, doc.width, doc.height); !at_level.empty())
        out.value()->pane = composite_visible_layers(doc, at_level);
    return out;
}

}  // namespace orvane
