/*
 * Limits preview work to the texture cells that meet a shown area of the document, where no area
 * means the whole document. Cells are laid out in document pixels from the top left and brought to
 * a level by shifting. An operation can be run on the tiles near those cells, their bounds
 * composited, and the composite cut into one image per cell; these steps widen the area to the
 * same cell borders, so each covers what the next one reads.
 */
#include "canvas/shown_cells.h"

#include <algorithm>
#include <span>
#include <utility>

#include "base/cancel_flag.h"
#include "canvas/display_textures.h"
#include "canvas/texture_chunk.h"
#include "ops/op_table.h"
#include "pixels/level_reduce.h"

namespace orvane {

bool cell_shown(const Rect& cell, const std::optional<Rect>& shown) {
    return !shown || !Rect::intersection(cell, *shown).empty();
}

bool shows_fewer_cells(const std::optional<Rect>& shown, uint32_t width, uint32_t height) {
    if (!shown) return false;
    const Rect seen = Rect::intersection(*shown, Rect{0, 0, int32_t(width), int32_t(height)});
    // An area wholly outside the document shows no cell at all, which is also fewer.
    if (seen.empty()) return true;
    // Indexes of the last column and row. Taking one off first keeps a width of exactly two cells
    // at last index 1, not 2.
    const int64_t last_x = (int64_t(width) - 1) / kTextureCellSize, last_y = (int64_t(height) - 1) / kTextureCellSize;
    return seen.x / kTextureCellSize > 0 || seen.y / kTextureCellSize > 0 ||
           (seen.right() - 1) / kTextureCellSize < last_x || (seen.bottom() - 1) / kTextureCellSize < last_y;
}

Result<std::shared_ptr<PreviewTexels>> texels_of_shown_cells(uint32_t width, uint32_t height, uint8_t level,
                                                             const std::optional<Rect>& shown,
                                                             const std::function<DisplayImage(const Rect&)>& draw) {
    auto out = std::make_shared<PreviewTexels>();
    out->level = level;
    out->size = {width, height};
    for (int32_t y = 0; y < int32_t(height); y += kTextureCellSize)
        for (int32_t x = 0; x < int32_t(width); x += kTextureCellSize) {
            // Asked before each cell, so a raised flag ends the work after the cell being drawn at
            // the latest.
            if (stop_raised()) return CoreError::stopped();
            // Cells in the last column and row are cut to the document's edge.
            const Rect cell{x, y, std::min(kTextureCellSize, int32_t(width) - x),
                            std::min(kTextureCellSize, int32_t(height) - y)};
            out->cells.push_back(cell);
            // A cell that is not shown still gets an entry with an empty image, so cells and
            // images keep the same indexes. The draw callback is not called for it.
            out->images.push_back(cell_shown(cell, shown) ? draw(cell) : DisplayImage{});
        }
    return out;
}

Rect shown_cells_at_level(uint32_t width, uint32_t height, uint8_t level, const std::optional<Rect>& shown) {
    const Rect doc{0, 0, int32_t(width), int32_t(height)};
    const Rect seen = shown ? Rect::intersection(*shown, doc) : doc;
    if (seen.empty()) return Rect{};
    // Dividing and multiplying back rounds down to a cell border; this relies on the coordinates
    // not being negative, which the intersection with the document ensures.
    const int32_t x0 = seen.x / kTextureCellSize * kTextureCellSize, y0 = seen.y / kTextureCellSize * kTextureCellSize;
    const int32_t x1 = std::min(int32_t(width), int32_t(seen.right() - 1) / kTextureCellSize * kTextureCellSize + kTextureCellSize);
    const int32_t y1 = std::min(int32_t(height), int32_t(seen.bottom() - 1) / kTextureCellSize * kTextureCellSize + kTextureCellSize);
    const int32_t step = 1 << level;
    // The start rounds down and the end rounds up, so a partly covered pixel is kept. At level 2,
    // document pixels 0 to 1001 become a width of 251.
    return Rect{x0 / step, y0 / step, (x1 + step - 1) / step - x0 / step, (y1 + step - 1) / step - y0 / step};
}

namespace {

// The rectangle `r` of a level cut from a composite `coarser` levels further, each of its
// pixels standing for 2^coarser × 2^coarser of the rectangle's.
DenseBuffer cut(const DenseBuffer& whole, const Rect& r, uint8_t coarser) {
    // Left uninitialised because the loops below write each of its pixels.
    DenseBuffer out = uninitialised_buffer(r);
    for (int32_t y = 0; y < r.height; ++y) {
        // The shift finds the coarse row: with coarser at 2, rows 4 to 7 all read row 1. The clamp
        // repeats the edge row where the rectangle reaches past the composite, which must hold at
        // least one row and column.
        const std::span<const Rgba> from =
            whole.row(std::clamp(((r.y + y) >> coarser) - whole.rect.y, 0, whole.rect.height - 1));
        const std::span<Rgba> to = out.row(y);
        for (int32_t x = 0; x < r.width; ++x)
            to[size_t(x)] = from[size_t(std::clamp(((r.x + x) >> coarser) - whole.rect.x, 0, whole.rect.width - 1))];
    }
    return out;
}

}  // namespace

Result<std::shared_ptr<PreviewTexels>> texels_cut_from_composite(uint32_t width, uint32_t height, uint8_t level,
                                                                 const std::optional<Rect>& shown,
                                                                 const DenseBuffer& composite, uint8_t coarser) {
    return texels_of_shown_cells(width, height, level, shown, [&](const Rect& cell) {
        // The cell on the level's own grid; the further shift by the composite's coarseness is
        // left to the cut.
        const Rect part{cell.x >> level, cell.y >> level, int32_t(size_at_level(uint32_t(cell.width), level)),
                        int32_t(size_at_level(uint32_t(cell.height), level))};
        return display_texels_of(cut(composite, part, coarser), part.width, part.height, 0);
    });
}

Result<TileMap> apply_op_to_shown_tiles(const LayerOpInputs& inputs, std::string_view op_id, const TileMap& tiles,
                                        const ParamMap& params, uint32_t width, uint32_t height, uint8_t level,
                                        const std::optional<Rect>& shown) {
    // A pointwise result depends on its own pixel alone, so tiles can be left out without changing
    // the others. Other operations may read neighbours and get the whole map.
    if (!shown || !op_is_pointwise(op_id)) return apply_op_to_layer_copy(inputs, op_id, tiles, params);
    // The shown cells' bounds on the level's tile grid, a tile wider on every side.
    const Rect doc{0, 0, int32_t(width), int32_t(height)};
    const Rect seen = Rect::intersection(*shown, doc);
    // With nothing shown, the pixels go back as they came and the operation is not run.
    if (seen.empty()) return tiles;
    const int32_t cx0 = seen.x / kTextureCellSize * kTextureCellSize, cy0 = seen.y / kTextureCellSize * kTextureCellSize;
    const int32_t cx1 = int32_t(seen.right() - 1) / kTextureCellSize * kTextureCellSize + kTextureCellSize;
    const int32_t cy1 = int32_t(seen.bottom() - 1) / kTextureCellSize * kTextureCellSize + kTextureCellSize;
    // The cell's end is exclusive, so its last pixel, one before it, decides the last tile.
    const int32_t tx0 = tile_of(cx0 >> level) - 1, ty0 = tile_of(cy0 >> level) - 1;
    const int32_t tx1 = tile_of((cx1 - 1) >> level) + 1, ty1 = tile_of((cy1 - 1) >> level) + 1;
    TileMap part;
    for (const auto& [coord, tile] : tiles.tiles())
        if (coord.tx >= tx0 && coord.tx <= tx1 && coord.ty >= ty0 && coord.ty <= ty1)
            part.put_tile(coord.tx, coord.ty, tile);
    // When no tile was left out, the operation runs on the given map and there is nothing to
    // merge.
    if (part.tile_count() == tiles.tile_count()) return apply_op_to_layer_copy(inputs, op_id, tiles, params);
    Result<TileMap> done = apply_op_to_layer_copy(inputs, op_id, part, params);
    if (!done.ok()) return done.error();
    TileMap out = tiles;
    // Results replace the tiles that were run; the rest keep their starting pixels, which lie
    // outside the shown cells.
    for (const auto& [coord, tile] : part.tiles()) out.put_tile(coord.tx, coord.ty, done.value().shared_tile(coord.tx, coord.ty));
    return out;
}

}  // namespace orvane
