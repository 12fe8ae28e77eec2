#pragma once
// The first picture of a dialog's live preview of one layer at the canvas's level, made for
// every new value while the dialog is open (reduced_layers_preview.h). What stays the same
// from one value to the next is composited once, as a drag's picture does (drag_picture.h):
// the layers below the previewed one and, for a value that leaves the layer's alpha as it
// was, the layer's effects that lie beneath it and follow its coverage alone (drop shadows,
// an outer glow), where that coverage is whole (each pixel transparent or opaque, as a
// photo's copy is). Each value then composites only the layer's new pixels over them and the
// layers above. In an 8-bit document the picture under an adjustment layer above is snapped
// to the 8-bit grid first (pixels/grid_snap.h), so that the adjustment takes its 8-bit
// tables rather than powers per value on the level's averaged pixels: the texels are bytes,
// and the picture stands in only until the exact one replaces it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/layer_id.h"
#include "base/rect.h"
#include "base/result.h"
#include "canvas/preview_texels.h"
#include "model/document.h"
#include "pixels/tile_map.h"

namespace orvane {

class LayerPreviewPicture {
public:
    // `reduced`: the document at `level` (ReducedLayers::document_at) of a document of
    // `size`. None when the layer is no shown root raster layer, is clipped or has a layer
    // clipped onto it, or a layer knocks out (its backdrop is the document's).
    static std::optional<LayerPreviewPicture> make(const Document& reduced, LayerId layer, uint8_t level,
                                                   std::array<uint32_t, 2> size);

    // Whether `reduced` is drawn as the document this was made from, all but the previewed
    // layer's pixels: the same layers, properties, styles, masks and maps (sharing every tile)
    // at the same level. Anything else changed makes the layers below composited here out of date.
    bool made_from(const Document& reduced, LayerId layer, uint8_t level) const;

    // The level the pictures are composited at, and the canvas's (the texels'), which it
    // passes when made coarser().
    uint8_t level() const { return level_; }
    uint8_t shown_level() const { return shown_level_; }
    // The same layers one level further (each texel then stands for 2 × 2 of the canvas's, a
    // quarter of the work), made from the same document; none past level 4.
    std::optional<LayerPreviewPicture> coarser() const;

    // The canvas's texels of the cells meeting `shown` (canvas/shown_cells.h), the layer's
    // pixels at level() turned from `before` into `after` by the value. Its effects drawn
    // once stand when `after` has the alpha of `before`, and `before` that of the layer's
    // pixels at level().
    // With `pane` (a rectangle at level(), pane_rect_at_level) the texels' `pane` holds the
    // same composite's pixels there.
    Result<std::shared_ptr<PreviewTexels>> picture(const TileMap& before, TileMap after,
                                                   const std::optional<Rect>& shown,
                                                   const std::optional<Rect>& pane = std::nullopt) const;

private:
    LayerPreviewPicture() = default;

    Document source_;  // the reduced document made from (tiles shared)
    LayerId layer_;
    // The layers below flattened into one, the layer with its style, the layers above.
    Document doc_;
    size_t index_ = 0;
    // The layers below and the layer's beneath effects flattened into one, the layer plain,
    // the layers above; none when its style has other effects, its blending is not plain or
    // it is partly transparent somewhere.
    std::optional<Document> beneath_;
    size_t beneath_index_ = 0;
    bool snap_above_ = false;  // an 8-bit document with an adjustment layer above the layer
    TileMap original_;         // the layer's pixels at level_
    uint8_t level_ = 0, shown_level_ = 0;
    std::array<uint32_t, 2> size_{0, 0};  // the document's
};

}  // namespace orvane
