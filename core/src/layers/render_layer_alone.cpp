/*
 * Both entry points clone the layer into a temporary one-layer document, flatten it, and wrap the
 * resulting tiles in a new document. They differ only in the last step: one shifts the tiles to
 * the origin and uses the content's size, the other keeps the tiles and the canvas size as they
 * are.
 */
#include "layers/render_layer_alone.h"

#include <string>
#include <utility>

#include "composite/flatten_documents.h"

namespace orvane {

namespace {

struct RenderedAlone {
    TileMap tiles;
    Rect bounds;
};

// The layer composited by itself over the source canvas, tiles without alpha dropped.
Result<RenderedAlone> composite_layer_alone(const Document& source, LayerId id) {
    const Layer* found = source.find_layer(id);
    if (!found) return CoreError::layer_not_found(id);
    Layer copy = found->clone();
    copy.props.visible = true;
    // Nothing lies below the layer in the temporary document, so there is no base it could be
    // clipped to.
    copy.props.clipped = false;

    // The layer alone over the source canvas, with the source's colour records.
    Document alone;
    alone.name = copy.props.name;
    alone.width = source.width;
    alone.height = source.height;
    alone.bit_depth = 8;
    alone.info = source.info;
    alone.exif = source.exif;
    alone.layers.push_back(std::move(copy));
    // Banded over the canvas: no image of the whole canvas is held at once.
    TileMap rendered = flatten_document_to_dense_tiles(alone);
    rendered.prune_empty_tiles();
    const std::optional<Rect> bounds = rendered.alpha_bounds();
    if (!bounds) return CoreError::message("the layer is empty");
    return RenderedAlone{std::move(rendered), *bounds};
}

// The tiles are taken as already placed for the new canvas; nothing here moves or crops them.
Document one_layer_document(const std::string& name, uint32_t width, uint32_t height, TileMap tiles) {
    Document result;
    result.name = name;
    result.width = width;
    result.height = height;
    result.bit_depth = 8;
    Layer layer = result.new_raster_layer(name);
    *layer.tiles() = std::move(tiles);
    result.layers.push_back(std::move(layer));
    return result;
}

}  // namespace

Result<Document> render_layer_alone(const EditSession& session, LayerId id) {
    Result<RenderedAlone> rendered = composite_layer_alone(session.document, id);
    if (!rendered) return std::move(rendered).error();
    const Rect& b = rendered->bounds;
    // The lookup finds the layer, since the render above already did. Content at (120, 40) sized
    // 300 × 200 gives a 300 × 200 document with the tiles shifted by (-120, -40).
    return one_layer_document(session.document.find_layer(id)->props.name, uint32_t(b.width), uint32_t(b.height),
                              rendered->tiles.shifted(-b.x, -b.y));
}

Result<Document> render_layer_alone_at_canvas(const EditSession& session, LayerId id) {
    Result<RenderedAlone> rendered = composite_layer_alone(session.document, id);
    if (!rendered) return std::move(rendered).error();
    const Document& source = session.document;
    return one_layer_document(source.find_layer(id)->props.name, source.width, source.height,
                              std::move(rendered->tiles));
}

}  // namespace orvane
