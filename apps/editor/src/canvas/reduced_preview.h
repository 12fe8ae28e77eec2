#pragma once
// The first picture of a live preview whose operation can run on reduced pixels (pointwise,
// or a blur whose radius is reduced alike: op_previews_at_level), worked out on the update's
// own thread before its pixels: the document's layers reduced to the display level once (kept
// while the dialog is open), the operation run on the previewed layer's reduced pixels with
// its lengths reduced too, and the result composited there with the other reduced layers,
// as the canvas's texels. Run on box means, the operation gives op(mean) where the canvas
// would show mean(op): the picture only stands in until the full-resolution preview
// replaces it, and nothing is committed or exported from it.
#include <memory>
#include <optional>
#include <string_view>

#include "base/layer_id.h"
#include "base/result.h"
#include "canvas/preview_texels.h"
#include "layers/apply_op_to_layer_copy.h"
#include "model/document.h"
#include "model/param_map.h"

namespace orvane {

class ReducedPreviewDocument {
public:
    // `original`: the layer's pixels the preview starts from. None where reduced layers
    // cannot stand for the document at that level: a layer whose pixels reach beyond their
    // place (styles, smart objects, adjustment layers) or are made at drawing time (fill
    // layers), a vector mask, a feathered or group mask. At level 0 the layers are the
    // document's own (a picture of the cells shown, canvas/shown_cells.h).
    // Whether make can stand for `doc`: what it refuses to make, told beforehand.
    static bool applies(const Document& doc, const LayerOpInputs& inputs);
    static std::optional<ReducedPreviewDocument> make(const Document& doc, LayerId layer, const TileMap& original,
                                                      const LayerOpInputs& inputs, uint8_t level);

    uint8_t level() const { return level_; }
    LayerId layer() const { return layer_; }
    // The texels (at level()) of the document with the layer holding the operation's
    // result on its reduced pixels (its level lengths divided by 2^level()), of the cells
    // meeting `shown` alone when it is set (canvas/shown_cells.h); the operation's error
    // unchanged. With `pane` (a document rectangle a preview pane shows) the texels' `pane`
    // holds the same picture's composite over it at level(), its rect that rectangle's on
    // the level's grid. Ends as CoreError::stopped() once the stop flag is raised between
    // cells.
    Result<std::shared_ptr<PreviewTexels>> picture(std::string_view op_id, const ParamMap& params,
                                                   const std::optional<Rect>& shown = std::nullopt,
                                                   const std::optional<Rect>& pane = std::nullopt) const;

private:
    ReducedPreviewDocument() = default;

    Document reduced_;  // of the reduced size: layers, masks and selection reduced
    TileMap original_;  // the previewed layer's reduced pixels
    LayerOpInputs inputs_;  // the selection and the area reduced
    LayerId layer_;
    uint32_t width_ = 0, height_ = 0;  // the document's
    uint8_t level_ = 0;
};

}  // namespace orvane
