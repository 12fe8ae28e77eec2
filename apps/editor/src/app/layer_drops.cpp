/*
 * Works out and carries out a drop of dragged layer rows. dragged_layer_ids settles which layers
 * travel, layer_drop_target turns the pointer's height into a row and a position, or into nothing
 * where no drop is allowed, and drop_layers moves or copies the layers there. That last step works
 * through the session's active layer, pointing it at each layer in turn, and folds the undo steps
 * it recorded into one. In the document's lists index 0 is the bottom layer.
 */
#include "app/layer_drops.h"

#include <algorithm>

#include "commands/layer_arrangement.h"
#include "commands/layer_insertion.h"

namespace orvane {

namespace {

bool contains(const std::vector<LayerId>& ids, LayerId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Whether `id` sits somewhere below one of `others` (other than itself) in the tree.
bool inside_another(const Document& doc, LayerId id, const std::vector<LayerId>& others) {
    // Climbs from parent to parent, so the layer itself is never compared, only the groups around
    // it.
    std::optional<LayerPlace> place = doc.locate_layer(id);
    while (place && place->parent) {
        if (contains(others, *place->parent)) return true;
        place = doc.locate_layer(*place->parent);
    }
    return false;
}

// The bottom-most top-level layer when it is a raster layer named exactly "Background".
std::optional<LayerId> background_of(const Document& doc) {
    if (doc.layers.empty()) return std::nullopt;
    const Layer& bottom = doc.layers.front();
    if (bottom.is_raster() && bottom.props.name == "Background") return bottom.id;
    return std::nullopt;
}

}  // namespace

std::vector<LayerId> dragged_layer_ids(const EditSession& session, const std::vector<LayerId>& row_ids,
                                       LayerId dragged) {
    const std::vector<LayerId> targets = session.target_layer_ids();
    // A dragged row outside the current targets travels alone and leaves the others out.
    if (!contains(targets, dragged)) return {dragged};
    std::vector<LayerId> shown;
    // The result follows row order, not target order, because drop_layers places each layer below
    // the one before it.
    for (LayerId id : row_ids)
        if (contains(targets, id)) shown.push_back(id);
    std::vector<LayerId> out;
    // A layer whose group travels too goes along inside it; moving it separately would pull it out
    // of that group.
    for (LayerId id : shown)
        if (!inside_another(session.document, id, shown)) out.push_back(id);
    return out;
}

std::optional<std::pair<DropPosition, LayerId>> layer_drop_target(const Document& doc, const std::vector<RowRect>& rows,
                                                                  float y, const std::vector<LayerId>& dragged) {
    if (rows.empty()) return std::nullopt;
    // Rows are expected from top to bottom: the last one starting at or above y wins, and a y
    // above them all keeps the first.
    const RowRect* row = &rows.front();
    for (const RowRect& r : rows)
        if (r.y0 <= y) row = &r;
    DropPosition position;
    if (y < row->y0) {
        position = DropPosition::Above;
    } else if (y <= row->y1) {
        // The divisor is at least 1, so a row without height can't divide by zero. For a row from
        // 100 to 130, a group gives Above under 110 and Into from there on; any other layer
        // changes from Above to Below at 115.
        const float t = (y - row->y0) / std::max(row->y1 - row->y0, 1.f);
        const Layer* layer = doc.find_layer(row->id);
        if (layer && layer->is_group()) position = t < 1.f / 3.f ? DropPosition::Above : DropPosition::Into;
        else position = t < 0.5f ? DropPosition::Above : DropPosition::Below;
    } else {
        position = DropPosition::Below;
    }
    // Nothing may land beneath a bottom layer named "Background", so the drop goes just above it
    // instead.
    if (position == DropPosition::Below && !doc.layers.empty() && doc.layers.front().id == row->id &&
        !doc.layers.front().is_group() && doc.layers.front().props.name == "Background")
        position = DropPosition::Above;
    if (const auto background = background_of(doc); background && contains(dragged, *background)) return std::nullopt;
    if (contains(dragged, row->id)) return std::nullopt;
    return std::pair{position, row->id};
}

Status drop_layers(EditSession& session, const std::vector<LayerId>& dragged, DropPosition position, LayerId target,
                   bool copy) {
    const size_t steps_before = session.history.undo_count();
    std::vector<LayerId> placed;
    std::optional<CoreError> failure;
    for (LayerId id : dragged) {
        if (copy) {
            session.active_layer = id;
            Result<LayerId> made = duplicate_active_layer(session);
            if (!made.ok()) {
                failure = made.error();
                break;
            }
            // From here on the copy is the layer to move; the loop doesn't move the original.
            id = made.value();
        }
        std::optional<LayerPlace> destination;
        if (!placed.empty()) {
            // Below the previously placed layer: its own index, taken before this moves.
            destination = session.document.locate_layer(placed.back());
        } else if (position == DropPosition::Into) {
            const Layer* group = session.document.find_layer(target);
            // The child count is the index past the last child, which puts the layer on top within
            // the group.
            if (group && group->is_group()) destination = LayerPlace{target, group->children()->size()};
        } else if (std::optional<LayerPlace> at = session.document.locate_layer(target)) {
            // With the target at index 2, Above asks for index 3 and Below for index 2, the
            // target's own place.
            destination = LayerPlace{at->parent, at->index + (position == DropPosition::Above ? 1 : 0)};
        }
        // Without a destination, as when Into names a layer that isn't a group, this layer is
        // skipped and the loop goes on.
        if (!destination) continue;
        session.active_layer = id;
        if (Status moved = move_active_layer_to(session, *destination); !moved.ok()) {
            failure = moved.error();
            break;
        }
        placed.push_back(id);
    }
    // A failure also comes through here, so the steps taken before it are still merged and stay in
    // the history; the error is returned afterwards.
    const size_t steps_after = session.history.undo_count();
    // The counts are unsigned, so a smaller count afterwards must give 0 instead of wrapping
    // round.
    const size_t added = steps_after > steps_before ? steps_after - steps_before : 0;
    if (added > 1)
        session.merge_last_steps(added, !copy ? "Move Layers"
                                        : dragged.size() == 1 ? "Duplicate Layer"
                                                              : "Duplicate Layers");
    if (failure) return *failure;
    if (!placed.empty()) {
        session.active_layer = placed.front();
        session.selected_layers = placed;
    }
    return {};
}

}  // namespace orvane
