#pragma once
// The first picture of a live preview on a document that reduced_preview.h cannot stand
// for but the canvas's reduced layers can (a layer style, an adjustment layer, clipping:
// reduced_layers.h): every layer reduced to the canvas's level once and kept by its pixels'
// revision while the dialog is open, the operation run on the previewed layer's reduced
// pixels (its lengths reduced too), and the document composited there with its styles
// scaled to the level, as the texels of the canvas's cells. What stays the same from one
// value to the next (the layers below, the layer's effects beneath it) is composited once
// (layer_preview_picture.h). Made on a preview's own thread, not in a frame; it only stands
// in until the full-resolution picture replaces it.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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
    // What a first picture may take before the next ones are made a level coarser (at most
    // two, shown at the canvas's level): a drag on a shared processor keeps showing pictures.
    static constexpr double kPictureSeconds = 0.08;
    static constexpr uint8_t kFurtherLevels = 2;
    explicit ReducedLayersPreview(double picture_seconds = kPictureSeconds);

    // Whether such a picture of `doc` can be made at `level`: the reduced layers stand for
    // the document there, no selection or flattening weighs the operation, the operation
    // runs on reduced pixels.
    static bool applies(const Document& doc, const LayerOpInputs& inputs, std::string_view op_id, uint8_t level);
    // The same for an operation whose look at the level is wanted as it comes (the Filter
    // Gallery's, whose lengths stay as set): the document's part of applies alone.
    static bool stands_for(const Document& doc, const LayerOpInputs& inputs, uint8_t level);
    // The copy a work starts from: `doc`'s maps asked their revisions first (so that every
    // copy finds the same layers reduced), its `layer` holding `original`, the pixels the
    // preview starts from; none when `layer` holds no pixels.
    static std::optional<Document> copy_from_original(const Document& doc, LayerId layer, const TileMap& original);

    // The canvas's kept reductions of `doc` (a copy_from_original) at `level` taken in
    // (ReducedLayers::keep_from), so that the first work reduces only the rest; nothing
    // while a work holds the reduced layers (the frame never waits for one).
    void keep_canvas_reductions(ReducedLayers& canvas, const Document& doc, uint8_t level) const;
    // The layers and masks the last work had to reduce itself (waits for a running work).
    size_t layers_reduced_last() const;

    // The work making the picture: `doc` a copy_from_original. Every work of this object
    // shares its reduced layers, one at a time. Only the cells meeting `shown` are made when
    // it is set (canvas/shown_cells.h). With `pane` (a document rectangle a preview pane
    // shows) the texels' `pane` holds the same picture's composite over it at the level
    // (pane_rect_at_level). Ends as CoreError::stopped() when the stop flag was raised
    // meanwhile.
    std::function<Result<std::shared_ptr<PreviewTexels>>()> work(Document doc, LayerId layer, LayerOpInputs inputs,
                                                                 std::string op_id, ParamMap params, uint8_t level,
                                                                 std::optional<Rect> shown = std::nullopt,
                                                                 std::optional<Rect> pane = std::nullopt) const;

private:
    struct Kept {
        std::mutex mutex;
        ReducedLayers layers;
        std::optional<LayerPreviewPicture> picture;  // what stays the same from value to value
        TileMap snapped_from, snapped;  // the previewed layer's reduced pixels, and on the 8-bit grid
        double picture_seconds = kPictureSeconds;
        uint8_t coarser = 0;                       // the levels past the canvas's the next picture is made at
        std::vector<LayerPreviewPicture> further;  // the picture 1, 2 … levels coarser
        uint8_t further_levels = 0;
        TileMap further_from, further_at;  // the layer's pixels at the canvas's level, and further_levels coarser

        // The picture `levels` coarser, made when first asked; `levels` lowered to what there is.
        const LayerPreviewPicture* further_picture(uint8_t& levels);
        // The previewed layer's pixels `levels` coarser than `at_canvas` (its pixels at the
        // canvas's level in `reduced`), snapped to the 8-bit grid again when `snap` is set.
        const TileMap& further_pixels(const TileMap& at_canvas, const Document& reduced, uint8_t levels, bool snap);
    };
    std::shared_ptr<Kept> kept_;
};

}  // namespace orvane
