#pragma once
// The first picture of a live preview on a document that reduced_preview.h cannot stand
// for but the canvas's reduced layers can (a layer style, an adjustment layer, clipping:
// reduced_layers.h): every layer reduced to the canvas's level once and kept by its pixels'
// revision while the dialog is open, the operation run on the previewed layer's reduced
// pixels (its lengths reduced too), and the document composited there with its styles
// scaled to the level, as the texels of the canvas's cells. What stays the same from one
// value to the next (the layers below, the layer's effects beneath it) is composited once
// (layer_preview_picture.h). Made on a preview's own thread,
// not in a frame; it only stands in until the full-resolution picture replaces it.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/layer_id.h"
#include "base/result.h"
#include "canvas/layer_preview_picture.h"
#include "canvas/preview_texels.h"
#include "canvas/reduced_layers.h"
#include "layers/apply_op_to_layer_copy.h"
#include "model/document.h"
#include "model/param_map.h"

namespace orvane {

class ReducedLayersPreview {
public:
    ReducedLayersPreview();

    // Whether such a picture of `doc` can be made at `level`: the reduced layers stand for
    // the document there, no selection or flattening weighs the operation, the operation
    // runs on reduced pixels.
    static bool applies(const Document& doc, const LayerOpInputs& inputs, std::string_view op_id, uint8_t level);

    // The work making the picture: `doc` a copy (tiles shared, its maps asked their
    // revisions before it was copied, ask_map_revisions) whose `layer` holds the pixels
    // the preview starts from. Every work of this object shares its reduced layers, one at
    // a time. Only the cells meeting `shown` are made when it is set (canvas/shown_cells.h).
    // Ends as CoreError::stopped() when the stop flag was raised meanwhile.
    std::function<Result<std::shared_ptr<PreviewTexels>>()> work(Document doc, LayerId layer, LayerOpInputs inputs,
                                                                 std::string op_id, ParamMap params, uint8_t level,
                                                                 std::optional<Rect> shown = std::nullopt) const;

private:
    struct Kept {
        std::mutex mutex;
        ReducedLayers layers;
        std::optional<LayerPreviewPicture> picture;  // what stays the same from value to value
        TileMap snapped_from, snapped;  // the previewed layer's reduced pixels, and on the 8-bit grid
    };
    std::shared_ptr<Kept> kept_;
};

}  // namespace orvane
