/*
 * Each command finds the active layer with its parent and index, builds the steps that add, move
 * or remove layers by id, and hands them to the session. Where several steps belong together they
 * go into one compound step, so a single undo takes them all back. Steps run in order, so the
 * index in a later step counts on the list as the earlier ones left it. The active layer is
 * changed only after the execution has succeeded.
 */
#include "commands/layer_arrangement.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/layer_insertion.h"
#include "model/undo_steps.h"
#include "model/undo_steps_layers.h"

namespace orvane {
namespace {

// The active layer with its place in the tree.
struct LocatedLayer {
    // Both fields are copies, so they still tell where the layer was after a step has moved or
    // removed it.
    LayerId id;
    LayerPlace place;
};

Result<LocatedLayer> locate_active_layer(const EditSession& session) {
    Result<LayerId> active = session.active_layer_id();
    if (!active) return active.error();
    const std::optional<LayerPlace> place = session.document.locate_layer(*active);
    // The active id can be set and yet name no layer in the tree; that is reported apart from
    // having no active layer.
    if (!place) return CoreError::layer_not_found(*active);
    return LocatedLayer{*active, *place};
}

// The list a place indexes: the root list or the parent group's children.
const LayerChildren* list_of(const Document& doc, const std::optional<LayerId>& parent) {
    // The root list always exists; for a parent the answer is null when its id is gone or it holds
    // no children list.
    if (!parent) return &doc.layers;
    const Layer* group = doc.find_layer(*parent);
    return group ? group->children() : nullptr;
}

Status execute_compound(EditSession& session, std::string name, std::vector<UndoCommandPtr> steps) {
    return session.execute(std::make_unique<CompoundStep>(std::move(name), std::move(steps)));
}

// Collects the hidden layers in pre-order; a hidden group is taken whole.
void collect_hidden(const LayerChildren& list, std::vector<LayerId>& taken) {
    for (const Layer& layer : list) {
        if (!layer.props.visible) {
            // The children of a hidden group are not visited: removing the group takes them along,
            // and a step of their own would then name a layer already gone.
            taken.push_back(layer.id);
        } else if (const LayerChildren* kids = layer.children()) {
            collect_hidden(*kids, taken);
        }
    }
}

}  // namespace

Result<LayerId> group_active_layers(EditSession& session) {
    Result<LocatedLayer> active = locate_active_layer(session);
    if (!active) return active.error();
    Layer group = session.document.new_group_layer("Group 1");
    // The id is read before the group is moved into its step, as both the second step and the
    // answer need it.
    const LayerId group_id = group.id;
    std::string label = add_layer_label(group.props.name);
    std::vector<UndoCommandPtr> steps;
    // With the active layer at index 2 the group goes in at 3, directly above it. The layer then
    // moves into the group, which slides down to 2, so the group must be added first.
    steps.push_back(std::make_unique<AddLayer>(std::move(label),
                                               LayerPlace{active->place.parent, active->place.index + 1},
                                               std::move(group)));
    steps.push_back(std::make_unique<MoveLayer>(active->id, LayerPlace{group_id, 0}));
    ORVANE_TRY(execute_compound(session, "Group Layers", std::move(steps)));
    session.active_layer = group_id;
    return group_id;
}

Status ungroup_active_group(EditSession& session) {
    Result<LayerId> active = session.active_layer_id();
    if (!active) return active.error();
    const Layer& group = *session.document.find_layer(*active);
    if (!group.is_group()) return CoreError::message("active layer is not a group");
    Result<LocatedLayer> located = locate_active_layer(session);
    if (!located) return located.error();
    std::vector<LayerId> children;
    for (const Layer& child : *group.children()) children.push_back(child.id);

    std::vector<UndoCommandPtr> steps;
    // A group at index 3 with three children sends them to 4, 5 and 6, directly above itself. Once
    // the group is removed they sit at 3, 4 and 5 in their old order.
    for (size_t k = 0; k < children.size(); ++k)
        steps.push_back(std::make_unique<MoveLayer>(
            children[k], LayerPlace{located->place.parent, located->place.index + 1 + k}));
    // The removal comes last, because a group removed earlier would take its remaining children
    // with it.
    steps.push_back(std::make_unique<RemoveLayer>(*active));
    ORVANE_TRY(execute_compound(session, "Ungroup Layers", std::move(steps)));
    // The topmost child becomes active; an empty group leaves no active layer.
    session.active_layer = children.empty() ? std::nullopt : std::optional<LayerId>(children.back());
    return {};
}

Status move_active_layer_to(EditSession& session, const LayerPlace& place) {
    Result<LayerId> active = session.active_layer_id();
    if (!active) return active.error();
    return session.execute(std::make_unique<MoveLayer>(*active, place));
}

Status arrange_active_layer(EditSession& session, std::string_view word) {
    Result<LocatedLayer> active = locate_active_layer(session);
    if (!active) return active.error();
    const size_t i = active->place.index;
    const size_t n = list_of(session.document, active->place.parent)->size();
    std::optional<size_t> destination;
    // A layer already at the end it is sent to stays, and nothing is recorded.
    if (word == "front") {
        // Destinations are counted before the layer is taken out, so n means the place after the
        // last one: index 2 of 5 goes to 5 and ends at 4.
        if (i + 1 < n) destination = n;
    } else if (word == "forward") {
        // Two up, because taking the layer out closes one place: index 2 of 5 is sent to 4 and
        // ends at 3, one above where it was.
        if (i + 1 < n) destination = std::min(i + 2, n);
    } else if (word == "backward") {
        // Going down needs no such allowance, since the layer is taken out above its destination.
        if (i > 0) destination = i - 1;
    } else if (word == "back") {
        if (i > 0) destination = 0;
    } else {
        return CoreError::message("bad arrange " + std::string(word));
    }
    if (!destination) return {};
    return session.execute(
        std::make_unique<MoveLayer>(active->id, LayerPlace{active->place.parent, *destination}));
}

Status reverse_layer_order(EditSession& session) {
    Result<LocatedLayer> active = locate_active_layer(session);
    if (!active) return active.error();
    const LayerChildren& list = *list_of(session.document, active->place.parent);
    std::vector<UndoCommandPtr> steps;
    // Step k takes the layer that was k-th from the end and puts it at index k. With A, B, C the
    // list becomes C, A, B and then C, B, A; the finished part grows from the bottom and later
    // steps do not disturb it.
    for (size_t k = 0; k < list.size(); ++k)
        steps.push_back(std::make_unique<MoveLayer>(list[list.size() - 1 - k].id, LayerPlace{active->place.parent, k}));
    return execute_compound(session, "Reverse", std::move(steps));
}

Status delete_active_layer(EditSession& session) {
    Result<LocatedLayer> active = locate_active_layer(session);
    if (!active) return active.error();
    const LayerPlace& place = active->place;
    // Only the root list is guarded; the last child of a group may be deleted.
    if (!place.parent && session.document.layers.size() < 2)
        return CoreError::message("the document's only layer cannot be deleted");
    ORVANE_TRY(session.execute(std::make_unique<RemoveLayer>(active->id)));

    // The list is fetched after the removal, so its size and indices no longer count the deleted
    // layer.
    const LayerChildren* list = list_of(session.document, place.parent);
    if (list && !list->empty()) {
        // The layer just below takes over: after deleting index 3 it is index 2. After deleting
        // index 0 it is the layer that slid down into 0.
        size_t index = place.index == 0 ? 0 : place.index - 1;
        if (index >= list->size()) index = 0;
        session.active_layer = (*list)[index].id;
    } else if (place.parent && session.document.find_layer(*place.parent)) {
        // The last child is gone, so the emptied group itself becomes active.
        session.active_layer = place.parent;
    } else {
        session.active_layer.reset();
    }
    return {};
}

Status delete_hidden_layers(EditSession& session) {
    std::vector<LayerId> hidden;
    collect_hidden(session.document.layers, hidden);
    if (hidden.empty()) return {};
    std::vector<UndoCommandPtr> steps;
    for (LayerId id : hidden) steps.push_back(std::make_unique<RemoveLayer>(id));
    ORVANE_TRY(execute_compound(session, "Delete Hidden Layers", std::move(steps)));
    // The active layer may have gone inside a hidden group, so the test looks it up in the
    // document. If it is gone, the topmost root layer takes over.
    if (!session.active_layer || !session.document.find_layer(*session.active_layer)) {
        if (session.document.layers.empty()) session.active_layer.reset();
        else session.active_layer = session.document.layers.back().id;
    }
    return {};
}

}  // namespace orvane
