/*
 * Reads an image from the document into one dense RGBA buffer the size of the canvas. The source
 * is a layer given by id, the nearest pixel layer below the active one, the topmost pixel layer,
 * or the composite of the visible layers. Single layers all go through the tile reader, which
 * copies bands of tile rows in parallel. Buffer sizes are checked before allocation or
 * compositing, so an oversized canvas ends in an error.
 */
#include "image/image_sources.h"

#include <algorithm>

#include "base/parallel.h"
#include "composite/compositor.h"
#include "pixels/blur/blur_dense_buffer.h"

namespace orvane {
namespace {

CoreError too_large() { return CoreError::message("the area is too large to process"); }

Result<DenseBuffer> layer_source(const Document& doc, LayerId id) {
    const Result<const TileMap*> tiles = doc.layer_tiles(id);
    if (!tiles) return tiles.error();
    // Reads from the canvas origin, so layer pixels outside the canvas are left out.
    return read_tiles_dense(**tiles, int32_t(doc.width), int32_t(doc.height));
}

// The nearest pixel layer below the active one among its siblings.
Result<DenseBuffer> layer_below(const EditSession& session) {
    // One error serves all the ways the search can come up empty, including no active layer and an
    // active group.
    const CoreError none = CoreError::message("there is no layer below");
    const Document& doc = session.document;
    if (!session.active_layer) return none;
    const Layer* active = doc.find_layer(*session.active_layer);
    if (!active || active->is_group()) return none;
    const std::optional<LayerPlace> place = locate_layer_in_tree(doc.layers, *session.active_layer);
    if (!place) return none;
    // The search stays among the layers sharing the active layer's parent: the document's own list
    // at the top level, the parent's children otherwise.
    const LayerChildren* siblings = &doc.layers;
    if (place->parent) {
        const Layer* parent = doc.find_layer(*place->parent);
        if (!parent || !parent->children()) return none;
        siblings = parent->children();
    }
    // Counts down from the layer just under the active one: index 2 tries 1, then 0, and index 0
    // tries none. Groups among the siblings are not searched inside.
    for (size_t i = std::min(place->index, siblings->size()); i-- > 0;)
        if (is_pixel_layer((*siblings)[i])) return layer_source(doc, (*siblings)[i].id);
    return none;
}

Result<DenseBuffer> top_layer(const Document& doc) {
    const Layer* top = nullptr;
    // The last match wins, so this relies on collect_layers listing layers from bottom to top.
    for (const LayerAtDepth& entry : doc.collect_layers())
        if (is_pixel_layer(*entry.layer)) top = entry.layer;
    if (!top) return CoreError::message("no pixel layer");
    return layer_source(doc, top->id);
}

}  // namespace

Rect document_rect(const EditSession& session) {
    return Rect{0, 0, int32_t(session.document.width), int32_t(session.document.height)};
}

bool is_pixel_layer(const Layer& layer) { return layer.is_raster() && !layer.adjustment; }

Result<DenseBuffer> read_tiles_dense(const TileMap& tiles, int32_t width, int32_t height) {
    const Rect r{0, 0, std::max(width, 0), std::max(height, 0)};
    if (!dense_buffer_floats(r, 4)) return too_large();
    DenseBuffer out = zeroed_buffer(r);
    // Must come before the tile counts below, which use the last row and column and would start
    // from -1 here.
    if (r.empty()) return out;
    // One band of tile rows per job: each job writes its own rows only.
    const int32_t tile_rows = tile_of(r.height - 1) + 1, tile_cols = tile_of(r.width - 1) + 1;
    parallel_for_index(size_t(tile_rows), [&](size_t band) {
        const int32_t ty = int32_t(band);
        for (int32_t tx = 0; tx < tile_cols; ++tx) {
            const float* tile = tiles.tile(tx, ty);
            // The buffer starts zeroed, so a missing tile simply stays transparent.
            if (!tile) continue;
            const int32_t x0 = tx * kTileSize, y0 = ty * kTileSize;
            // Trims the last tile to the canvas: with a width of kTileSize + 10, tile column 1
            // copies 10 pixels of each row. The source still advances by full tile rows.
            const int32_t cols = std::min(kTileSize, r.width - x0), rows = std::min(kTileSize, r.height - y0);
            for (int32_t j = 0; j < rows; ++j) {
                const float* src = tile + size_t(j) * kTileSize * 4;
                Rgba* dst = &out.pixels[out.index_of(x0, y0 + j)];
                for (int32_t i = 0; i < cols; ++i, src += 4) dst[i] = Rgba{src[0], src[1], src[2], src[3]};
            }
        }
    });
    return out;
}

Result<DenseBuffer> read_image_source(const EditSession& session, uint32_t source, LayerId layer_id) {
    const Document& doc = session.document;
    // A nonzero id takes precedence over `source`, which is then ignored.
    if (layer_id.value != 0) {
        const Layer* layer = doc.find_layer(layer_id);
        if (!layer || layer->is_group()) return CoreError::message("the source layer no longer exists");
        return layer_source(doc, layer_id);
    }
    if (source == uint32_t(ImageSource::LayerBelow)) return layer_below(session);
    if (source == uint32_t(ImageSource::TopLayer)) return top_layer(doc);
    // Any other `source` value ends here and reads the composite.
    const Rect r = document_rect(session);
    if (!dense_buffer_floats(r, 4)) return too_large();
    return composite_visible_layers(doc, r);
}

}  // namespace orvane
