#include "model/document.h"

#include <unordered_set>
#include <utility>

namespace orvane {

namespace {

// Every id a layer brings along: its own, its mask layer's and its subtree's.
void gather_ids(const Layer& layer, std::vector<LayerId>& out) {
    out.push_back(layer.id);
    if (layer.mask && layer.mask->layer) out.push_back(layer.mask->layer->id);
    if (const LayerChildren* kids = layer.children()) {
        for (const Layer& child : *kids) gather_ids(child, out);
    }
}

std::vector<LayerId> all_document_ids(const Document& doc) {
    std::vector<LayerId> ids;
    if (doc.quick_mask) ids.push_back(doc.quick_mask->id);
    for (const SideLayer& side : doc.side_layers) ids.push_back(side.layer.id);
    for (const Layer& layer : doc.layers) gather_ids(layer, ids);
    return ids;
}

CoreError duplicate_id_error(LayerId id) { return CoreError::message("duplicate layer id " + id.text()); }

}  // namespace

Layer Document::new_group_layer(std::string layer_name) {
    LayerProps props;
    props.name = std::move(layer_name);
    props.blend_mode = BlendMode::PassThrough;
    return Layer(std::move(props), take_next_id(), LayerChildren{});
}

Layer Document::new_raster_layer(std::string layer_name) {
    LayerProps props;
    props.name = std::move(layer_name);
    return Layer(std::move(props), take_next_id(), TileMap{});
}

bool Document::id_in_use(LayerId id) const { return find_layer(id) != nullptr; }

Status Document::insert_layer(const LayerPlace& place, Layer layer) {
    // The whole incoming subtree is checked, against the document and against itself,
    // so a group or a masked layer can never bring a second copy of an id along.
    std::vector<LayerId> incoming;
    gather_ids(layer, incoming);
    std::unordered_set<LayerId> seen;
    for (LayerId id : incoming) {
        if (id_in_use(id) || !seen.insert(id).second) return duplicate_id_error(id);
    }

    LayerChildren* target = &layers;
    if (place.parent) {
        Layer* parent = find_layer_mut(*place.parent);
        if (!parent) return CoreError::layer_not_found(*place.parent);
        // Only a tree group can take children: a mask, side or quick-mask layer cannot.
        const bool tree_layer = locate_layer(*place.parent).has_value();
        if (!parent->is_group() || !tree_layer) return CoreError::message(place.parent->text() + " is not a group");
        target = parent->children();
    }
    const size_t index = place.index < target->size() ? place.index : target->size();
    target->insert(target->begin() + std::ptrdiff_t(index), std::move(layer));
    return {};
}

Result<RemovedLayer> Document::remove_layer(LayerId id) {
    std::optional<RemovedLayer> removed = remove_layer_from_tree(layers, id);
    if (!removed) return CoreError::layer_not_found(id);
    return std::move(*removed);
}

std::optional<LayerId> find_duplicate_layer_id(const Document& doc) {
    std::unordered_set<LayerId> seen;
    for (LayerId id : all_document_ids(doc)) {
        if (!seen.insert(id).second) return id;
    }
    return std::nullopt;
}

}  // namespace orvane
