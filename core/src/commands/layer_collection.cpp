/*
 * Makes one pass over layers, ids or tools and gathers the entries that fit into a new list for
 * the caller. Nothing here changes the document: even the property steps are only built, and
 * executing them is left to the caller.
 */
#include "commands/layer_collection.h"

#include <optional>
#include <utility>

#include "model/document.h"
#include "model/undo_steps_layers.h"

namespace orvane {

// Only the given list is tested; the children of a group in it are not walked.
std::vector<LayerId> collect_visible_layer_ids(std::span<const Layer> layers) {
    std::vector<LayerId> ids;
    for (const Layer& layer : layers) {
        if (layer.props.visible) ids.push_back(layer.id);
    }
    return ids;
}

std::vector<LayerId> collect_hidden_layer_ids(std::span<const Layer* const> layers) {
    std::vector<LayerId> ids;
    for (const Layer* layer : layers) {
        // The null test must stand first, as the layer is read right after it.
        if (layer && !layer->props.visible) ids.push_back(layer->id);
    }
    return ids;
}

std::vector<LayerId> collect_layer_list_ids(std::span<const Layer> layers) {
    std::vector<LayerId> ids;
    ids.reserve(layers.size());
    for (const Layer& layer : layers) ids.push_back(layer.id);
    return ids;
}

std::vector<LayerId> collect_present_entries(std::span<const Layer* const> layers) {
    std::vector<LayerId> ids;
    for (const Layer* layer : layers) {
        if (layer && (layer->text || layer->smart)) ids.push_back(layer->id);
    }
    return ids;
}

std::vector<StyledLayer> collect_styled_layers(std::span<const Layer* const> layers) {
    std::vector<StyledLayer> styled;
    for (const Layer* layer : layers) {
        if (!layer || !layer->style) continue;
        // The entry gets a style of its own, moved in below without a second copy.
        LayerStyle copy = layer->style->clone();
        if (copy.has_no_effects()) continue;  // the copy goes at once
        styled.push_back(StyledLayer{layer->id, std::move(copy)});
    }
    return styled;
}

// A repeated id gives a repeated entry, since nothing is compared with what was already found.
std::vector<LayerBounds> collect_layers_by_id(std::span<const LayerId> ids, const Document& doc) {
    std::vector<LayerBounds> found;
    for (LayerId id : ids) {
        if (std::optional<Rect> bounds = doc.layer_bounds(id)) found.push_back(LayerBounds{id, *bounds});
    }
    return found;
}

std::vector<std::unique_ptr<SetLayerProps>> collect_layer_pairs(std::span<const LayerId> ids,
                                                                const LinkContext& context) {
    std::vector<std::unique_ptr<SetLayerProps>> steps;
    for (LayerId id : ids) {
        // An id that yields no step is skipped, so the answer can be shorter than the id list and
        // must not be matched to it by position.
        if (auto step = capture_layer_props_step(context.doc, context.link, context.label, id))
            steps.push_back(std::move(step));
    }
    return steps;
}

// The answer points into the caller's tool list, which must stay alive and in place as long as the
// pointers are used.
std::vector<const ToolInfo*> collect_matching_catalog_entries(std::span<const ToolInfo> tools,
                                                              std::string_view key) {
    std::vector<const ToolInfo*> matching;
    for (const ToolInfo& tool : tools) {
        if (tool.enabled && tool.shortcut == key) matching.push_back(&tool);
    }
    return matching;
}

}  // namespace orvane
