#pragma once
// The picture of a drag of one layer at the canvas's level, made for every new place while
// the button is held: a Move's offset or a Free Transform's box of a layer that has a style
// or lies under other shown layers, which no texture drawn over the composite can stand for.
// The layers below it are composited at the level once when the drag begins, and so is the
// dragged layer with its style scaled to the level; that picture of it is shifted or warped for
// each place and composited over them, then the layers above it (an adjustment layer works the
// level's pixels only). Like an edit's first picture it is close to the exact one, not equal:
// the exact layers are made once the drag ends, and nothing is recorded from this picture.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/layer_id.h"
#include "base/rect.h"
#include "base/result.h"
#include "canvas/preview_texels.h"
#include "model/document.h"
#include "pixels/tile_transform.h"

namespace orvane {

// Where the drag has taken the layer, in document pixels: moved by (dx, dy), or its box
// (the drag's bounds) warped onto `quad`.
struct DragPlace {
    int32_t dx = 0, dy = 0;
    std::optional<QuadPoints> quad;
};
bool same_drag_place(const DragPlace& a, const DragPlace& b);

class DragPicture {
public:
    // `reduced`: the document at `level` (ReducedLayers::document_at) of a document of `size`;
    // `box`: the drag's bounds in the document's pixels. None at level 0, when the layer is no
    // shown root layer or is clipped, or when a layer knocks out (its backdrop is the
    // document's).
    static std::optional<DragPicture> make(Document reduced, LayerId layer, const Rect& box, uint8_t level,
                                           std::array<uint32_t, 2> size);

    // The level the pictures are made at, and the canvas's (the texels'), which it may pass
    // when a picture at the canvas's level takes longer than a frame (coarser()).
    uint8_t level() const { return level_; }
    uint8_t shown_level() const { return shown_level_; }
    // The same picture's layers one level further (each of its texels then stands for 2 × 2
    // of the canvas's, a quarter of the work); none past level 4.
    std::optional<DragPicture> coarser() const;
    // The canvas's texels (at shown_level()) with the layer at `place`; a warp's error unchanged.
    Result<std::shared_ptr<PreviewTexels>> picture(const DragPlace& place) const;

private:
    DragPicture() = default;
    Result<TileMap> placed(const DragPlace& place) const;

    Document doc_;  // at the level: the layers below flattened into one, the layer, the layers above
    size_t index_ = 0;  // of the dragged layer in doc_.layers
    TileMap tiles_;     // the dragged layer drawn at the level with its style
    Rect box_;          // the drag's bounds at the level
    uint8_t level_ = 0, shown_level_ = 0;
    std::array<uint32_t, 2> size_{0, 0};  // the document's
};

// The root layers of `doc` below `index` composited once into one plain layer under the
// rest, for pictures made again and again over layers that do not change meanwhile; the
// index the layer at `index` has then (0 or 1).
size_t flatten_root_layers_below(Document& doc, size_t index);

}  // namespace orvane
