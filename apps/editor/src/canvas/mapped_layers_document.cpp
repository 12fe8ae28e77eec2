#include "canvas/mapped_layers_document.h"

#include <algorithm>
#include <utility>

namespace orvane {
namespace {

bool blends_pixel_by_pixel(const Layer& layer) {
    if (layer.style || layer.smart || layer.adjustment || layer.fill || layer.vector_mask) return false;
    if (layer.mask && (layer.mask->feather > 0.05f || !layer.mask->layer || !layer.mask->layer->tiles()))
        return false;
    // A group passes when its children do, at whatever depth; an empty group passes too.
    if (const LayerChildren* children = layer.children())
        return std::all_of(children->begin(), children->end(), blends_pixel_by_pixel);
    return true;
}

void carry_layer(Layer& layer, const std::function<TileMap(const TileMap&)>& carry) {
    if (TileMap* tiles = layer.tiles()) *tiles = carry(*tiles);
    if (layer.mask) *layer.mask->layer->tiles() = carry(*layer.mask->layer->tiles());
    if (LayerChildren* children = layer.children())
        for (Layer& child : *children) carry_layer(child, carry);
}

}  // namespace

bool layers_blend_pixel_by_pixel(const Document& doc) {
    return !doc.quick_mask && std::all_of(doc.layers.begin(), doc.layers.end(), blends_pixel_by_pixel);
}

std::optional<Document> document_with_carried_layers(const Document& doc, uint32_t width, uint32_t height,
                                                     const std::function<TileMap(const TileMap&)>& carry,
                                                     const std::function<MaskTiles(const MaskTiles&)>& carry_mask) {
    if (!layers_blend_pixel_by_pixel(doc)) return std::nullopt;
    Document out = doc.clone();
    out.side_layers.clear();
    out.channels.clear();
    for (Layer& layer : out.layers) carry_layer(layer, carry);
    if (out.selection) out.selection = carry_mask(*out.selection);
    // The carry functions see tiles alone, so the caller must pass the size of the grid they carry
    // to.
    out.width = width;
    out.height = height;
    return out;
}

}  // namespace orvane
