/*
 * Collects the pixels a copy takes, with their bounds, in two stages: fetch the source tiles from
 * the active layer or a flattened composite, then weight their alpha by the selection if there is
 * one. Errors from the first stage are passed on, and an empty area becomes an error at the end.
 */
#include "selection/copy_source_pixels.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/parallel.h"
#include "composite/compositor.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

Result<TileMap> source_tiles(const EditSession& session, bool merged, const Rect& canvas) {
    if (merged) {
        // The size test comes before compositing, which would allocate the buffer. An empty canvas
        // skips it, so it is not reported as too large.
        if (canvas.width > 0 && canvas.height > 0 && !dense_buffer_floats(canvas, 4))
            return CoreError::message("the area is too large to process");
        return dense_buffer_to_tiles(composite_visible_layers(session.document, canvas));
    }
    Result<LayerId> id = session.active_layer_id();
    ORVANE_TRY(id);
    Result<const TileMap*> tiles = session.document.layer_tiles(*id);
    ORVANE_TRY(tiles);
    return **tiles;
}

// Every alpha times the selection's value; tiles without a selection tile, and tiles
// left without alpha, are dropped. Each kept tile is a copy of its own.
TileMap weighted_by_selection(const TileMap& source, const MaskTiles& selection) {
    const std::vector<TileCoord> coords = source.sorted_coords();
    std::vector<ColorTileRef> tiles = parallel_collect(coords.size(), [&](size_t i) -> ColorTileRef {
        const float* weights = selection.tile(coords[i].tx, coords[i].ty);
        if (!weights) return nullptr;
        // The source may share its tiles with the document, so the alpha is changed in a private
        // copy.
        ColorTileRef tile = copy_tile(*source.shared_tile(coords[i].tx, coords[i].ty));
        float* px = tile->floats();
        // Only alpha is scaled, as colour is stored straight: alpha 0.8 under a selection value of
        // 0.5 becomes 0.4.
        for (size_t p = 0; p < kMaskTileFloats; ++p) px[4 * p + 3] *= weights[p];
        return color_tile_has_content(px) ? tile : nullptr;
    });
    TileMap out;
    for (size_t i = 0; i < coords.size(); ++i)
        if (tiles[i]) out.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    return out;
}

}  // namespace

Result<CopiedPixels> copy_source_pixels(const EditSession& session, bool merged) {
    const Document& doc = session.document;
    const Rect canvas{0, 0, int32_t(doc.width), int32_t(doc.height)};
    Result<TileMap> source = source_tiles(session, merged, canvas);
    ORVANE_TRY(source);
    CopiedPixels out;
    std::optional<Rect> bounds;
    if (doc.selection) {
        out.tiles = weighted_by_selection(*source, *doc.selection);
        // The bounds come from the selection alone, so selecting fully transparent pixels still
        // succeeds, with no tiles.
        bounds = mask_nonzero_bounds(*doc.selection, canvas);
    } else {
        out.tiles = std::move(source).value();
        // Only the bounds are clipped to the canvas; the tiles keep any pixels outside it.
        if (const std::optional<Rect> content = out.tiles.alpha_bounds())
            bounds = Rect::intersection(*content, canvas);
    }
    if (!bounds || bounds->width <= 0 || bounds->height <= 0) return CoreError::message("nothing to copy");
    out.bounds = *bounds;
    return out;
}

}  // namespace orvane
