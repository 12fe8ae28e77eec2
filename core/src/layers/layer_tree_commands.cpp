/*
 * Changes the layer tree, layer links and the layer selection. Commands on several layers work out
 * their targets first, gather the steps in a list and execute them as one compound step, so a
 * single undo takes back the lot. Where such a command also moves the active layer or clears the
 * selected layers, it does so after the step has succeeded, since both live in the session and not
 * in the step. The select functions touch the session alone and record nothing.
 */
#include "layers/layer_tree_commands.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "layers/layers_flattened.h"
#include "model/undo_steps.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

Status execute_compound(EditSession& session, std::string label, std::vector<UndoCommandPtr> steps) {
    return session.execute(std::make_unique<CompoundStep>(std::move(label), std::move(steps)));
}

size_t group_count(const Document& doc) {
    size_t groups = 0;
    for (const LayerAtDepth& entry : doc.collect_layers())
        if (entry.layer->is_group()) ++groups;
    return groups;
}

}  // namespace

// A mask layer or side layer is exchanged for its owner. The id is not checked against the
// document, so callers look the layer up and handle null.
Result<LayerId> active_target_layer_id(const EditSession& session) {
    if (!session.active_layer) return CoreError::message("no active layer");
    const LayerId active = *session.active_layer;
    if (std::optional<LayerId> owner = session.document.find_mask_owner(active)) return *owner;
    if (std::optional<LayerId> smart = session.document.side_layer_owner(active)) return *smart;
    return active;
}

std::vector<const Layer*> tree_walk(const Document& doc) {
    std::vector<const Layer*> walk;
    for (const LayerAtDepth& entry : doc.collect_layers()) walk.push_back(entry.layer);
    return walk;
}

Result<LayerId> group_layers(EditSession& session) {
    const std::vector<LayerId> targets = session.target_layer_ids();
    if (targets.empty()) return CoreError::message("no layers selected");
    Document& doc = session.document;
    // The last target decides where the group goes: in the same parent, one index after it.
    const std::optional<LayerPlace> place = doc.locate_layer(targets.back());
    if (!place) return CoreError::layer_not_found(targets.back());

    // Groups at every depth are counted: with two in the document the new one is "Group 3".
    Layer group = doc.new_group_layer("Group " + std::to_string(group_count(doc) + 1));
    const LayerId group_id = group.id;
    // Read from the group before it is moved into the step.
    std::string label = "Add " + group.props.name;
    std::vector<UndoCommandPtr> steps;
    steps.push_back(std::make_unique<AddLayer>(std::move(label), LayerPlace{place->parent, place->index + 1},
                                               std::move(group)));
    // The group is added first because the moves name it as the parent. Target j goes to index j,
    // which keeps the order of the target list.
    for (size_t j = 0; j < targets.size(); ++j)
        steps.push_back(std::make_unique<MoveLayer>(targets[j], LayerPlace{group_id, j}));
    ORVANE_TRY(execute_compound(session, "Group Layers", std::move(steps)));
    session.active_layer = group_id;
    session.selected_layers.clear();
    return group_id;
}

Result<bool> merge_layers(EditSession& session) {
    const Document& doc = session.document;
    std::vector<LayerId> kept;
    for (LayerId id : session.target_layer_ids()) {
        const Layer* layer = doc.find_layer(id);
        if (layer != nullptr && layer->is_raster()) kept.push_back(id);
    }
    // Fewer than two raster layers is not an error: the answer is false and nothing has changed.
    if (kept.size() < 2) return false;

    const Layer& target = *doc.find_layer(kept.front());
    // Rendered before a step runs, while the layers to be merged are still in the document.
    TileMap merged = render_layers_to_raster(doc, kept);
    LayerProps props = target.props;
    // Opacity, blend mode and, in a step below, the mask are reset so that they do not act on the
    // merged pixels. The other properties stay those of the first kept layer.
    props.opacity = 1.f;
    props.blend_mode = BlendMode::Normal;

    std::vector<UndoCommandPtr> steps = make_delete_layer_commands({kept.begin() + 1, kept.end()});
    steps.push_back(std::make_unique<SetLayerProps>(target.id, std::move(props)));
    steps.push_back(std::make_unique<ReplaceLayerTiles>(target.id, std::move(merged), "Merge Layers"));
    steps.push_back(std::make_unique<SetMask>("Merge Layers", target.id, std::nullopt));
    // The reference leads into the document, which the execute below changes, so the id is copied
    // out first.
    const LayerId merged_id = target.id;
    ORVANE_TRY(execute_compound(session, "Merge Layers", std::move(steps)));
    session.active_layer = merged_id;
    session.selected_layers.clear();
    return true;
}

Status delete_layers(EditSession& session) {
    const std::vector<LayerId> targets = session.target_layer_ids();
    const Document& doc = session.document;
    // Looks at top-level layers alone: with roots A and B, deleting A and a child of B is allowed,
    // deleting A and B is refused.
    const bool all_roots = std::all_of(doc.layers.begin(), doc.layers.end(), [&](const Layer& root) {
        return std::find(targets.begin(), targets.end(), root.id) != targets.end();
    });
    if (all_roots) return CoreError::message("the document's only layers cannot all be deleted");
    ORVANE_TRY(execute_compound(session, "Delete Layers", make_delete_layer_commands(targets)));
    session.selected_layers.clear();
    if (session.document.layers.empty()) {
        session.active_layer.reset();
    } else {
        // The active layer may be among the deleted ones, so the last root takes over, whichever
        // was active before.
        session.active_layer = session.document.layers.back().id;
    }
    return {};
}

Status toggle_clipping_mask(EditSession& session) {
    Result<LayerId> target = active_target_layer_id(session);
    if (!target) return target.error();
    const Layer* layer = session.document.find_layer(*target);
    if (layer == nullptr) return CoreError::layer_not_found(*target);
    const bool was_clipped = layer->props.clipped;
    LayerProps props = layer->props;
    props.clipped = !was_clipped;
    ORVANE_TRY(session.execute(std::make_unique<SetLayerProps>(*target, std::move(props))));
    // Merging just the one step gives the entry its label, as SetLayerProps is built without one.
    session.merge_last_steps(1, was_clipped ? "Release Clipping Mask" : "Create Clipping Mask");
    return {};
}

Status link_layers(EditSession& session) {
    const std::vector<LayerId> targets = session.target_layer_ids();
    if (targets.empty()) return CoreError::message("no layer");
    const Document& doc = session.document;
    const Layer* first = doc.find_layer(targets.front());
    // Link number 0 means not linked. Targets that share one non-zero number are unlinked by
    // writing 0, and a single linked layer passes this test too.
    const bool linked_together =
        first != nullptr && first->props.link != 0 && std::all_of(targets.begin(), targets.end(), [&](LayerId id) {
            const Layer* layer = doc.find_layer(id);
            return layer != nullptr && layer->props.link == first->props.link;
        });
    uint32_t link = 0;
    std::string label = "Unlink Layers";
    if (!linked_together) {
        if (targets.size() == 1) return CoreError::message("select two or more layers to link");
        // One above the highest number in use, so the new set joins no existing one: numbers 0, 2
        // and 5 give 6.
        for (const LayerAtDepth& entry : doc.collect_layers()) link = std::max(link, entry.layer->props.link);
        link += 1;
        label = "Link Layers";
    }
    std::vector<UndoCommandPtr> steps;
    // A target for which no step comes back is left out.
    for (LayerId id : targets)
        if (auto step = capture_layer_props_step(doc, link, "Layer Properties", id)) steps.push_back(std::move(step));
    return execute_compound(session, std::move(label), std::move(steps));
}

// Answers in the order of the tree walk and leaves out the layer itself and groups, even those
// with the same link number.
std::vector<LayerId> linked_layer_ids(const EditSession& session, LayerId id) {
    const Layer* layer = session.document.find_layer(id);
    if (layer == nullptr || layer->props.link == 0) return {};
    std::vector<LayerId> ids;
    for (const LayerAtDepth& entry : session.document.collect_layers()) {
        const Layer& other = *entry.layer;
        if (other.id != id && other.props.link == layer->props.link && !other.is_group()) ids.push_back(other.id);
    }
    return ids;
}

Status select_linked_layers(EditSession& session) {
    const Layer* active = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
    if (active == nullptr) return CoreError::message("no active layer");
    if (active->props.link == 0) return CoreError::message("the layer is not linked");
    std::vector<LayerId> selected = linked_layer_ids(session, active->id);
    // Added here because the list above leaves it out.
    selected.push_back(active->id);
    session.selected_layers = std::move(selected);
    return {};
}

// Selecting skips groups and keeps an active layer; with none active, the last one selected
// becomes active. Deselecting clears the active layer too.
void select_all_layers(EditSession& session, bool select) {
    session.selected_layers.clear();
    if (!select) {
        session.active_layer.reset();
        return;
    }
    for (const LayerAtDepth& entry : session.document.collect_layers())
        if (!entry.layer->is_group()) session.selected_layers.push_back(entry.layer->id);
    if (!session.active_layer && !session.selected_layers.empty()) session.active_layer = session.selected_layers.back();
}

// Answers in the order of the given layers, as the id set has none. Null entries, layers that are
// not raster and those with an adjustment are skipped even when their id is in the set.
std::vector<LayerId> collect_selected_pixel_layers(const std::vector<const Layer*>& layers,
                                                   const std::unordered_set<LayerId>& ids) {
    std::vector<LayerId> found;
    for (const Layer* layer : layers)
        if (layer != nullptr && ids.count(layer->id) != 0 && layer->is_raster() && !layer->adjustment)
            found.push_back(layer->id);
    return found;
}

}  // namespace orvane
