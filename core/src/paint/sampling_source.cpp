/*
 * Produces sampling sources by switching layers off in the live document, flattening it and
 * switching them on again. The two sampling functions share this path and differ in the flattening
 * call; nothing else may rely on the document's visibility flags while one runs. Edge snapping
 * takes the document as it stands.
 */
#include "paint/sampling_source.h"

#include "composite/compositor.h"
#include "composite/flatten_documents.h"

namespace orvane {
namespace {

// The index among the root layers of the current layer's top-level ancestor.
std::optional<size_t> top_level_index(const Document& doc, LayerId current) {
    // Climbs one parent at a time until a place without a parent is reached, whose index is then
    // one in the root list. An unknown layer gives none, and the caller then hides nothing for
    // `below`.
    std::optional<LayerPlace> place = locate_layer_in_tree(doc.layers, current);
    while (place && place->parent) place = locate_layer_in_tree(doc.layers, *place->parent);
    if (!place) return std::nullopt;
    return place->index;
}

// Descends into hidden groups as well, since it tests the flag of the layer itself and not that of
// its ancestors.
void collect_visible_adjustments(const LayerChildren& list, std::vector<LayerId>& out) {
    for (const Layer& layer : list) {
        if (layer.props.visible && layer.adjustment) out.push_back(layer.id);
        if (const LayerChildren* kids = layer.children()) collect_visible_adjustments(*kids, out);
    }
}

// With five root layers and the ancestor at index 2, the visible ones among 3 and 4 are collected;
// siblings inside the ancestor's own group stay on. A root adjustment layer can be listed twice,
// which is harmless because setting a flag again changes nothing.
std::vector<LayerId> layers_to_hide(const Document& doc, LayerId current, bool below, bool hide_adjustments) {
    std::vector<LayerId> hidden;
    if (below)
        if (const std::optional<size_t> top = top_level_index(doc, current))
            for (size_t i = *top + 1; i < doc.layers.size(); ++i)
                if (doc.layers[i].props.visible) hidden.push_back(doc.layers[i].id);
    if (hide_adjustments) collect_visible_adjustments(doc.layers, hidden);
    return hidden;
}

// Hides the collected layers for its lifetime; only layers that were visible are
// collected, so turning them back on restores the document exactly.
class HiddenLayers {
public:
    HiddenLayers(Document& doc, std::vector<LayerId> ids) : doc_(doc), ids_(std::move(ids)) { set(false); }
    ~HiddenLayers() { set(true); }
    // A copy would switch the layers back on when it died, while the first object still needs them
    // hidden.
    HiddenLayers(const HiddenLayers&) = delete;
    HiddenLayers& operator=(const HiddenLayers&) = delete;

private:
    void set(bool visible) {
        for (LayerId id : ids_)
            if (Layer* layer = find_layer_in_tree_mut(doc_.layers, id)) layer->props.visible = visible;
    }
    Document& doc_;
    std::vector<LayerId> ids_;
};

}  // namespace

DenseBuffer composite_sample_source(Document& doc, LayerId current, bool below, bool hide_adjustments,
                                    const Rect& rect) {
    // The list is complete before the constructor clears a flag, as the collectors depend on the
    // true visibility. The destructor runs after the returned image has been built.
    HiddenLayers hidden(doc, layers_to_hide(doc, current, below, hide_adjustments));
    return composite_visible_layers(doc, rect);
}

TileMap sample_source_tiles(Document& doc, LayerId current, bool below, bool hide_adjustments) {
    HiddenLayers hidden(doc, layers_to_hide(doc, current, below, hide_adjustments));
    return flatten_document_to_dense_tiles(doc);
}

std::vector<Point2f> snap_points_to_composite_edges(const EditSession& session, const std::vector<Point2f>& points,
                                                    int32_t radius) {
    // Spares a composite of the whole canvas when there is nothing to snap.
    if (points.empty()) return {};
    const Document& doc = session.document;
    const DenseBuffer image = composite_visible_layers(doc, Rect{0, 0, int32_t(doc.width), int32_t(doc.height)});
    return snap_points_to_edges(image, points, radius);
}

}  // namespace orvane
