#include "layers/render_layer_alone.h"

#include <utility>

#include "composite/flatten_documents.h"

namespace orvane {

Result<Document> render_layer_alone(const EditSession& session, LayerId id) {
    const Document& source = session.document;
    const Layer* found = source.find_layer(id);
    if (!found) return CoreError::layer_not_found(id);
    Layer copy = found->clone();
    copy.props.visible = true;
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

    Document result;
    result.name = found->props.name;
    result.width = uint32_t(bounds->width);
    result.height = uint32_t(bounds->height);
    result.bit_depth = 8;
    Layer layer = result.new_raster_layer(found->props.name);
    *layer.tiles() = rendered.shifted(-bounds->x, -bounds->y);
    result.layers.push_back(std::move(layer));
    return result;
}

}  // namespace orvane
