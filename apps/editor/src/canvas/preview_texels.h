#pragma once
// A live preview kept as what the canvas draws rather than as a layer of floats: the
// layer's result arrives a row of tiles at a time, each band is composited with the other
// layers and turned into the display texels of the canvas's cells at one level, and its
// floats go before the next band comes. The canvas then shows those texels while the
// layer keeps holding its original.
#include <array>
#include <memory>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/layer_id.h"
#include "base/rect.h"
#include "canvas/display_textures.h"
#include "model/document.h"
#include "pixels/dense_buffer.h"
#include "pixels/tile_map.h"
#include "platform/texture_host.h"

namespace orvane {

struct PreviewTexels {
    uint8_t level = 0;
    std::array<uint32_t, 2> size{0, 0};  // the document's
    // One image per 1024-pixel cell, rows top down and cells left to right within a row,
    // as the canvas lays its textures out: ⌈cell / 2^level⌉ texels a side; empty for a cell
    // a first picture left out (off screen when it was made: canvas/shown_cells.h).
    std::vector<Rect> cells;
    std::vector<DisplayImage> images;
    // The composite floats of the rectangle a preview pane showed, when one was asked for.
    std::optional<DenseBuffer> pane;
};

// Whether the preview of `layer` can be shown so: every pixel of the composite depends on
// the layer's pixel there alone (no layer style, smart object or adjustment layer in the
// document) and the view draws the plain composite (no channel shown alone, no channel
// overlay, quick mask or proof).
bool preview_fits_texels(const DocView& view, const Document& doc);
// Whether the view draws the plain composite: no channel shown alone, no channel overlay,
// proof or gamut warning.
bool view_draws_plain_composite(const DocView& view);

// A preview pane's document rectangle `pane` on the grid of `level`, its edges out to that
// grid and cut to a document reduced there to `width` × `height`; empty when nothing is left.
Rect pane_rect_at_level(const Rect& pane, uint8_t level, uint32_t width, uint32_t height);
// The pixels of such a rectangle `pane_at`: cut from `composite` (of `doc`) when it covers
// them, else composited from `doc`, so that the pane shows the canvas's picture without a
// second composite of the stack.
DenseBuffer pane_part(const Document& doc, const DenseBuffer& composite, const Rect& pane_at);

// Makes the texels of a document whose previewed layer's result comes band by band.
class PreviewTexelWriter {
public:
    // `doc`: a copy (tiles shared) whose `layer` is replaced band by band.
    PreviewTexelWriter(Document doc, LayerId layer, uint8_t level, std::optional<Rect> pane_rect);
    // The layer's result in the rows of `band` (tile-aligned, the layer empty there
    // elsewhere); rows outside the document are left out.
    void add_band(const Rect& band, TileMap part);
    // The rows no band reached drawn with the layer empty there, and the texels handed over.
    PreviewTexels finish();

private:
    void draw_rows(int32_t y0, int32_t y1);

    Document doc_;
    LayerId layer_;
    PreviewTexels out_;
    std::vector<bool> drawn_;  // per document row
};

// The view draws the texels from now on (DocView::preview_texels), chunk by chunk as it
// draws the document, until they are taken off.
void show_preview_texels(DocView& view, std::shared_ptr<const PreviewTexels> texels);
// The view draws the document again.
void drop_preview_texels(DocView& view);
// The texels the view draws for the preview, when they are of the view's document size.
const PreviewTexels* shown_preview_texels(const DocView& view);
// Whether the texels hold an image of the cell.
bool preview_texels_cover(const PreviewTexels& texels, const Rect& cell);
// The texels of a document rectangle inside one cell, its sides on the level grid (or at
// the cell's edge): what render_view_rect gives for it at the texels' level.
DisplayImage preview_texels_of_rect(const PreviewTexels& texels, const Rect& rect);
// The colour of the texel holding document pixel (x, y); none outside the document or
// the cells the texels hold.
std::optional<Rgba> preview_texel_at(const PreviewTexels& texels, int32_t x, int32_t y);

}  // namespace orvane
