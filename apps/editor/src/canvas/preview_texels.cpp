/*
 * Composites a document while one layer's result arrives band by band, and keeps the picture as
 * 8-bit texels, one image per texture cell, reduced by a power of two. PreviewTexelWriter starts
 * with the layer emptied, draws the rows of tiles each band touches, and finish() draws the rows
 * no band reached. The finished texels are hung on a DocView, and the lookup functions find a cell
 * in them by index, which relies on the constructor laying the cells out row by row.
 */
#include "canvas/preview_texels.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "canvas/doc_view.h"
#include "canvas/texture_chunk.h"
#include "composite/composite_part.h"
#include "composite/compositor.h"

namespace orvane {
namespace {

// A layer whose own pixels reach beyond their place in the composite (an effect, a smart
// object's render) or that works on what lies below it as a whole.
bool layer_reads_neighbours(const Layer& layer) {
    if (layer.style || layer.smart || layer.adjustment) return true;
    if (const auto* children = std::get_if<LayerChildren>(&layer.content))
        return std::any_of(children->begin(), children->end(), layer_reads_neighbours);
    return false;
}

uint32_t texels_of(int32_t pixels, uint8_t level) {
    const int32_t step = 1 << level;
    // Rounds up, so that a partial step at the edge still gets a texel: 1001 pixels at level 2
    // make 1004 / 4 = 251.
    return uint32_t((pixels + step - 1) / step);
}

}  // namespace

bool preview_fits_texels(const DocView& view, const Document& doc) {
    if (!view_draws_plain_composite(view) || doc.quick_mask) return false;
    // The writer composites piece by piece, with one band of the layer present at a time, so a
    // layer that reads outside its own pixel would come out wrong at the seams. One such layer,
    // even deep in a group, refuses the whole document.
    return std::none_of(doc.layers.begin(), doc.layers.end(), layer_reads_neighbours);
}

bool view_draws_plain_composite(const DocView& view) {
    return view.view_channel == 0 && !view.overlay_channel && !view.proof_colors && !view.gamut_warning;
}

Rect pane_rect_at_level(const Rect& pane, uint8_t level, uint32_t width, uint32_t height) {
    const int32_t step = 1 << level;
    // The start rounds down and the end rounds up, so the pane is covered whole: at level 2 a pane
    // from 10 to 30 becomes 2 to 8. width and height are limits in pixels of that level, not of
    // the document.
    const int32_t x0 = std::max(pane.x, 0) >> level, y0 = std::max(pane.y, 0) >> level;
    const int32_t x1 = std::min<int32_t>((pane.x + pane.width + step - 1) >> level, int32_t(width));
    const int32_t y1 = std::min<int32_t>((pane.y + pane.height + step - 1) >> level, int32_t(height));
    if (x1 <= x0 || y1 <= y0) return Rect{};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

DenseBuffer pane_part(const Document& doc, const DenseBuffer& composite, const Rect& pane_at) {
    const Rect& c = composite.rect;
    // Cuts from the composite at hand when it holds the whole pane; a pane that sticks out by a
    // single pixel is composited afresh.
    if (pane_at.x >= c.x && pane_at.y >= c.y && pane_at.x + pane_at.width <= c.x + c.width &&
        pane_at.y + pane_at.height <= c.y + c.height)
        return cut_buffer(composite, pane_at);
    return composite_visible_layers(doc, pane_at);
}

// drawn_ takes its length from the member doc_, so doc_ must stay declared ahead of it.
PreviewTexelWriter::PreviewTexelWriter(Document doc, LayerId layer, uint8_t level, std::optional<Rect> pane_rect)
    : doc_(std::move(doc)), layer_(layer), drawn_(doc_.height, false) {
    out_.level = level;
    out_.size = {doc_.width, doc_.height};
    for (int32_t y = 0; y < int32_t(doc_.height); y += kTextureCellSize)
        for (int32_t x = 0; x < int32_t(doc_.width); x += kTextureCellSize) {
            const Rect cell{x, y, std::min(kTextureCellSize, int32_t(doc_.width) - x),
                            std::min(kTextureCellSize, int32_t(doc_.height) - y)};
            DisplayImage image;
            image.width = texels_of(cell.width, level);
            image.height = texels_of(cell.height, level);
            image.rgba.assign(size_t(image.width) * image.height * 4, 0);
            out_.cells.push_back(cell);
            out_.images.push_back(std::move(image));
        }
    // Without a pane, or with an empty one, out_.pane stays unset and draw_rows makes texels
    // alone.
    if (pane_rect && !pane_rect->empty()) out_.pane = zeroed_buffer(*pane_rect);
    // The layer starts without tiles, so that rows drawn by finish() show the other layers alone.
    if (Result<TileMap*> tiles = doc_.layer_tiles_mut(layer_); tiles.ok()) **tiles = TileMap{};
}

// Lends the band's tiles to the layer for one drawing, then empties it again. The part must hold
// the layer's pixels for all the tile rows the band touches: those rows are drawn whole, and a
// second band in the same row would overwrite the first.
void PreviewTexelWriter::add_band(const Rect& band, TileMap part) {
    // The whole row of tiles (the layer has no pixels elsewhere in it), so that every
    // drawing starts on the level grid of the cells.
    const int32_t first = band.y >> kTileShift, last = (band.y + band.height - 1) >> kTileShift;
    // A band that starts in tile row 1 and ends in row 2 draws from kTileSize to 3 * kTileSize,
    // cut at the document's height.
    const int32_t y0 = std::max(first * kTileSize, 0);
    const int32_t y1 = std::min<int32_t>((last + 1) * kTileSize, int32_t(doc_.height));
    if (y1 <= y0 || band.height <= 0) return;
    Result<TileMap*> tiles = doc_.layer_tiles_mut(layer_);
    if (!tiles.ok()) return;
    **tiles = std::move(part);
    draw_rows(y0, y1);
    **tiles = TileMap{};
}

void PreviewTexelWriter::draw_rows(int32_t y0, int32_t y1) {
    // Bands start on rows of tiles, so their texel rows fall on the cells' level grid; one
    // cell's width at a time keeps the composite's floats small.
    const int32_t step = 1 << out_.level;
    for (size_t k = 0; k < out_.cells.size(); ++k) {
        const Rect& c = out_.cells[k];
        // The rows may cross cells, so each cell draws just the part it shares with them.
        const int32_t top = std::max(c.y, y0), bottom = std::min(c.y + c.height, y1);
        if (bottom <= top) continue;
        const Rect piece{c.x, top, c.width, bottom - top};
        const DenseBuffer composite = composite_visible_layers(doc_, piece);
        // A composite that came back short is not read, and the cell's texels stay as they were.
        if (composite.pixels.size() < size_t(piece.width) * size_t(piece.height)) continue;
        const DisplayImage texels = display_texels_of(composite, piece.width, piece.height, out_.level);
        DisplayImage& image = out_.images[k];
        // The texel row where the piece begins: at level 2, a piece starting 512 rows below the
        // cell's top goes to texel row 128.
        const size_t row_bytes = size_t(image.width) * 4, first = size_t((top - c.y) / step);
        // The piece spans the cell's full width, so the copy counts on both images having rows of
        // the same length.
        for (uint32_t ty = 0; ty < texels.height && first + ty < image.height; ++ty)
            std::memcpy(image.rgba.data() + (first + ty) * row_bytes, texels.rgba.data() + size_t(ty) * row_bytes,
                        row_bytes);
        if (!out_.pane) continue;
        DenseBuffer& pane = *out_.pane;
        // The pane keeps the composite's own values at full size. Composite rows count from top
        // and pane rows from pane.rect.y, hence the two different offsets.
        const int32_t px0 = std::max(pane.rect.x, piece.x), px1 = std::min(pane.rect.x + pane.rect.width, piece.x + piece.width);
        const int32_t py0 = std::max(pane.rect.y, top), py1 = std::min(pane.rect.y + pane.rect.height, bottom);
        for (int32_t y = py0; y < py1 && px0 < px1; ++y)
            std::copy_n(composite.row(y - top).data() + (px0 - piece.x), size_t(px1 - px0),
                        pane.row(y - pane.rect.y).data() + (px0 - pane.rect.x));
    }
    // These are document rows, not texel rows; finish() draws those still false.
    std::fill(drawn_.begin() + y0, drawn_.begin() + y1, true);
}

PreviewTexels PreviewTexelWriter::finish() {
    // The rows the layer's result left out hold only the other layers there.
    for (int32_t y = 0; y < int32_t(doc_.height);) {
        if (drawn_[size_t(y)]) {
            ++y;
            continue;
        }
        // Stops after one row of tiles to keep each composite small. As add_band marks whole tile
        // rows, a gap begins on one and so does each step through it.
        int32_t end = y;
        while (end < int32_t(doc_.height) && !drawn_[size_t(end)] && end - y < kTileSize) ++end;
        draw_rows(y, end);
        y = end;
    }
    // Moves the result out, so the writer has nothing left to draw into afterwards.
    return std::move(out_);
}

void show_preview_texels(DocView& view, std::shared_ptr<const PreviewTexels> texels) {
    view.preview_texels = std::move(texels);
    view.textures_held_at.reset();
    view.mark_changed();
}

void drop_preview_texels(DocView& view) {
    // A view without texels is left unmarked, so repeated calls report no change.
    if (!view.preview_texels) return;
    view.preview_texels.reset();
    view.mark_changed();
}

const PreviewTexels* shown_preview_texels(const DocView& view) {
    const PreviewTexels* t = view.preview_texels.get();
    // Texels made for another document size would not match the view's cells; they count as none
    // but stay attached until replaced or dropped.
    return t && t->size[0] == view.doc_width() && t->size[1] == view.doc_height() ? t : nullptr;
}

namespace {

// The cell holding document pixel (x, y).
size_t cell_index(const PreviewTexels& texels, int32_t x, int32_t y) {
    // Rounds up to count a partial last column: a document 2.5 cells wide has 3 columns, so the
    // cell in row 1, column 2 has index 5.
    const size_t columns = (size_t(texels.size[0]) + kTextureCellSize - 1) / kTextureCellSize;
    return size_t(y / kTextureCellSize) * columns + size_t(x / kTextureCellSize);
}

}  // namespace

bool preview_texels_cover(const PreviewTexels& texels, const Rect& cell) {
    // Negative coordinates are refused first, as they would turn into a wrong or huge index.
    if (cell.empty() || cell.x < 0 || cell.y < 0) return false;
    const size_t k = cell_index(texels, cell.x, cell.y);
    return k < texels.images.size() && !texels.images[k].rgba.empty();
}

DisplayImage preview_texels_of_rect(const PreviewTexels& texels, const Rect& rect) {
    DisplayImage out;
    if (rect.empty() || rect.x < 0 || rect.y < 0) return out;
    // The top-left corner picks the one cell that serves the whole rect; what reaches past that
    // cell is cut off below.
    const size_t k = cell_index(texels, rect.x, rect.y);
    if (k >= texels.cells.size()) return out;
    const Rect& c = texels.cells[k];
    const DisplayImage& image = texels.images[k];
    const int32_t step = 1 << texels.level;
    // Rounds down here and up at the far side: at level 1 a rect from 3 to 9 within the cell takes
    // texels 1 to 5.
    const uint32_t x0 = uint32_t((rect.x - c.x) / step), y0 = uint32_t((rect.y - c.y) / step);
    const uint32_t x1 = std::min(image.width, texels_of(rect.x + rect.width - c.x, texels.level));
    const uint32_t y1 = std::min(image.height, texels_of(rect.y + rect.height - c.y, texels.level));
    if (x1 <= x0 || y1 <= y0) return out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (uint32_t y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + size_t(y) * out.width * 4,
                    image.rgba.data() + (size_t(y0 + y) * image.width + x0) * 4, size_t(out.width) * 4);
    return out;
}

std::optional<Rgba> preview_texel_at(const PreviewTexels& texels, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || uint32_t(x) >= texels.size[0] || uint32_t(y) >= texels.size[1]) return std::nullopt;
    const size_t k = cell_index(texels, x, y);
    if (k >= texels.cells.size()) return std::nullopt;
    const Rect& c = texels.cells[k];
    const DisplayImage& image = texels.images[k];
    if (image.rgba.empty()) return std::nullopt;
    // The shift stays inside the image because its size was rounded up: a cell 9 pixels wide has 3
    // texels at level 2, and its last pixel, 8, reads texel 2.
    const uint32_t tx = uint32_t((x - c.x) >> texels.level), ty = uint32_t((y - c.y) >> texels.level);
    const uint8_t* p = image.rgba.data() + (size_t(ty) * image.width + tx) * 4;
    return Rgba{float(p[0]) / 255.f, float(p[1]) / 255.f, float(p[2]) / 255.f, float(p[3]) / 255.f};
}

}  // namespace orvane
