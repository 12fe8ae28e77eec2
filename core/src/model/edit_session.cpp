/*
 * Applies undo steps to one document, records them, and moves the document back and forth through
 * them. execute runs a step, lets smart-object filter masks follow it, and pushes the result only
 * once all of that succeeded. undo and redo take an entry off one list, run it and append it to
 * the other, then refresh the caches and repair the active layer, which the step may have removed.
 * StepGroup and merge_last_steps regroup recorded steps without running them. history_state_for
 * serves the picture kept at construction, turned to match the canvas.
 */
#include "model/edit_session.h"

#include <utility>
#include <vector>

#include "model/core_services.h"
#include "model/layer.h"
#include "model/undo_steps.h"
#include "model/undo_steps_document.h"

namespace orvane {

EditSession::EditSession(Document doc) : document(std::move(doc)), history(kDefaultUndoLimit) {
    if (!document.layers.empty()) active_layer = document.layers.back().id;
    // Layers without tiles get no entry, which is why history_state_for returns null for them.
    for (const LayerAtDepth& entry : document.collect_layers()) {
        if (const TileMap* tiles = entry.layer->tiles())
            history_state_tiles[entry.layer->id] = std::make_shared<const TileMap>(*tiles);
    }
    history_state_width = document.width;
    history_state_height = document.height;
    // The picture kept above is the one every later placement is measured from.
    document.placement = {};
}

std::shared_ptr<const TileMap> EditSession::history_state_for(LayerId layer) const {
    const CanvasPlacement& placement = document.placement;
    if (placement.reshaped) return nullptr;
    const auto it = history_state_tiles.find(layer);
    if (it == history_state_tiles.end()) return nullptr;
    const std::vector<uint8_t> kinds = placement_turn_kinds(placement);
    // A session made before its document had a canvas has no size to compare with.
    const bool kept_size = history_state_width != 0 || history_state_height != 0;
    // A quarter turn exchanges the expected sides: a picture kept at 800 x 600 lines up only with
    // a canvas of 600 x 800.
    const uint32_t width = placement.crosswise() ? history_state_height : history_state_width;
    const uint32_t height = placement.crosswise() ? history_state_width : history_state_height;
    if (kept_size && (document.width != width || document.height != height)) return nullptr;
    // With no turns to make, the kept picture itself is shared rather than copied.
    if (kinds.empty()) return it->second;
    if (!kept_size) return nullptr;

    TurnedHistoryState& turned = turned_history_state_[layer];
    // The copy is reused only for the same source object and an equal placement. Holding the
    // source pointer keeps its address from being reused by another tile map, so comparing
    // pointers is enough.
    if (turned.tiles && turned.source == it->second && turned.placement == placement) return turned.tiles;
    const auto& flip_rotate = core_services().flip_rotate_tiles;
    if (!flip_rotate) return nullptr;
    TileMap tiles = *it->second;
    uint32_t w = history_state_width, h = history_state_height;
    for (const uint8_t kind : kinds) {
        tiles = flip_rotate(tiles, w, h, kind);
        // Kinds 3 and 4 exchange the sides, and the next turn must be given the size of the
        // picture it receives: after one of them 800 x 600 becomes 600 x 800.
        if (kind == 3 || kind == 4) std::swap(w, h);
    }
    turned = TurnedHistoryState{it->second, placement, std::make_shared<const TileMap>(std::move(tiles))};
    return turned.tiles;
}

Status EditSession::revert_applied(std::vector<UndoCommandPtr>& applied) {
    // Three steps are reverted as 2, 1, 0, and an empty list does nothing. The first error ends
    // the loop, leaving the older steps applied.
    for (size_t i = applied.size(); i-- > 0;) ORVANE_TRY(applied[i]->revert(document));
    return {};
}

Status EditSession::execute(UndoCommandPtr step) {
    quick_select_start.reset();
    // A step that fails to apply returns here, before the history, the caches or the changed flag
    // are touched.
    ORVANE_TRY(step->apply(document));

    if (!document.side_layers.empty()) {
        std::vector<UndoCommandPtr> extras;
        const SmartObjectFollowUp& follow_up = core_services().smart_object_follow_up;
        if (follow_up.follow_filter_masks) {
            // The extras arrive already applied, so from here on they are only recorded or
            // reverted, not applied again.
            Status followed = follow_up.follow_filter_masks(*this, step->name(), extras);
            if (!followed.ok()) {
                // Nothing is recorded, so nothing may stay applied: the extra steps go
                // back newest first, then the executed step.
                pending_owner_tiles.tiles.reset();
                Status undone = revert_applied(extras);
                // The step is reverted only when every extra went back, because its revert expects
                // the document as the step left it.
                if (undone.ok()) undone = step->revert(document);
                document.clear_mask_caches();
                if (!undone.ok()) changed = true;  // the document could not be put back
                // The caller gets the follow-up's error, even when taking the steps back failed as
                // well.
                return followed;
            }
        }
        pending_owner_tiles.tiles.reset();
        if (!extras.empty()) {
            // The name is copied now because step is moved into members below and is null until
            // the compound replaces it.
            std::string name = step->name();
            std::vector<UndoCommandPtr> members;
            members.reserve(extras.size() + 1);
            // The executed step goes first and its extras after it, in the order they were
            // applied, so one undo covers them all.
            members.push_back(std::move(step));
            for (UndoCommandPtr& extra : extras) members.push_back(std::move(extra));
            step = std::make_unique<CompoundStep>(std::move(name), std::move(members));
        } else {
            smart_render_cache.reset();
        }
        if (follow_up.refresh_filter_mask_views) follow_up.refresh_filter_mask_views(*this);
    }

    document.clear_mask_caches();
    history.push(std::move(step));
    changed = true;
    return {};
}

void EditSession::refresh_after_history_move() {
    document.clear_mask_caches();
    if (!document.side_layers.empty()) {
        clear_smart_render_cache();
        const SmartObjectFollowUp& follow_up = core_services().smart_object_follow_up;
        if (follow_up.refresh_filter_mask_views) follow_up.refresh_filter_mask_views(*this);
    }
}

Result<bool> EditSession::undo() {
    // The entry leaves the undo list before its revert runs, so a revert that fails leaves it in
    // neither list.
    std::optional<UndoEntry> entry = history.take_newest_undo();
    // An empty list is a normal outcome, reported as false and not as an error.
    if (!entry) return false;
    Status reverted = entry->step->revert(document);
    if (!reverted.ok()) {
        // The step is dropped; a compound step may have taken back part of its members,
        // so the document counts as changed and its caches and active layer follow.
        refresh_after_history_move();
        changed = true;
        repair_active_layer();
        return std::move(reverted).error();
    }
    refresh_after_history_move();
    history.append_redo(std::move(*entry));
    changed = true;
    repair_active_layer();
    return true;
}

// Mirrors undo with apply in place of revert. An entry whose apply fails is likewise dropped, and
// the document counts as changed because part of it may have been applied.
Result<bool> EditSession::redo() {
    std::optional<UndoEntry> entry = history.take_newest_redo();
    if (!entry) return false;
    Status applied = entry->step->apply(document);
    if (!applied.ok()) {
        refresh_after_history_move();
        changed = true;
        repair_active_layer();
        return std::move(applied).error();
    }
    refresh_after_history_move();
    history.append_undo(std::move(*entry));
    changed = true;
    repair_active_layer();
    return true;
}

void EditSession::merge_last_steps(size_t count, std::string name) {
    if (count == 0) return;
    std::vector<UndoCommandPtr> taken;
    while (taken.size() < count) {
        std::optional<UndoEntry> entry = history.take_newest_undo();
        if (!entry) break;
        taken.push_back(std::move(entry->step));
    }
    if (taken.empty()) return;
    std::vector<UndoCommandPtr> members;
    members.reserve(taken.size());
    // Steps come off the history newest first, so they are turned round here: A, B, C are taken as
    // C, B, A and stored as A, B, C.
    for (size_t i = taken.size(); i-- > 0;) members.push_back(std::move(taken[i]));
    // Pushed straight to the history and not through execute, which would apply the members a
    // second time.
    history.push(std::make_unique<CompoundStep>(std::move(name), std::move(members)));
}

// Keeps a plain pointer to the session, which must therefore stay in place and outlive the group.
// The mark is the push serial at the start, from which steps_added counts.
EditSession::StepGroup::StepGroup(EditSession& session) : session_(&session), mark_(session.history.push_serial()) {
    session_->history.hold_trimming();
}

EditSession::StepGroup::~StepGroup() { release(); }

void EditSession::StepGroup::release() {
    // merge releases and the destructor then calls again; the flag lets only the first call
    // through, so one hold is matched by one release.
    if (!open_) return;
    open_ = false;
    session_->history.release_trimming();
}

size_t EditSession::StepGroup::steps_added() const { return session_->history.steps_since(mark_); }

void EditSession::StepGroup::merge(std::string name) {
    if (!open_) return;
    // Joined while trimming is still held, so that no step of the group can be trimmed away before
    // it is merged.
    session_->merge_last_steps(steps_added(), std::move(name));
    release();
}

Result<LayerId> EditSession::active_layer_id() const {
    // The stored id can outlive its layer, so it is looked up in the document and not merely
    // tested for presence.
    if (!active_layer || document.find_layer(*active_layer) == nullptr)
        return CoreError::message("no active layer");
    return *active_layer;
}

void EditSession::repair_active_layer() {
    if (active_layer && document.find_layer(*active_layer) != nullptr) return;
    std::vector<LayerId> kept;
    // Keeps the selection order: with 4, 7 and 9 selected and 9 gone, 4 and 7 remain and 7 becomes
    // active.
    for (LayerId id : selected_layers) {
        if (document.find_layer(id) != nullptr) kept.push_back(id);
    }
    selected_layers = std::move(kept);
    if (!selected_layers.empty()) {
        active_layer = selected_layers.back();
        return;
    }
    const std::vector<LayerAtDepth> all = document.collect_layers();
    if (all.empty()) {
        active_layer.reset();
    } else {
        active_layer = all.back().layer->id;
    }
}

Status EditSession::set_bit_depth(uint32_t depth) {
    // Checked before the cast to eight bits, where 264 would otherwise turn into 8.
    if (depth != 8 && depth != 16 && depth != 32) return CoreError::message("bit depth must be 8, 16 or 32");
    document.bit_depth = static_cast<uint8_t>(depth);
    return {};
}

void EditSession::merge_document_info(const std::map<std::string, std::string>& entries,
                                      const std::vector<std::string>& removed) {
    const auto reserved = [](const std::string& key) {
        return key == "mode" || key == "profile" || key == "resolution" || key == "global_light";
    };
    std::map<std::string, std::string> merged = document.info;
    for (const auto& [key, value] : entries)
        if (!reserved(key)) merged[key] = value;
    // Removal runs after the additions, so a key given in both ends up removed.
    for (const std::string& key : removed)
        if (!reserved(key)) merged.erase(key);
    if (merged == document.info) return;
    document.info = std::move(merged);
    changed = true;
}

std::optional<FillSource> EditSession::active_fill_source() const {
    if (!active_layer) return std::nullopt;
    LayerId id = *active_layer;
    // A mask or side layer is swapped for its owner first, since the fill is read from the owning
    // layer.
    if (std::optional<LayerId> owner = document.find_mask_owner(id)) {
        id = *owner;
    } else if (std::optional<LayerId> smart_owner = document.side_layer_owner(id)) {
        id = *smart_owner;
    }
    const Layer* layer = document.find_layer(id);
    if (layer == nullptr || !layer->fill) return std::nullopt;
    return layer->fill;
}

std::optional<LayerId> EditSession::active_filter_mask_owner() const {
    if (!active_layer) return std::nullopt;
    return document.side_layer_owner(*active_layer);
}

void EditSession::clear_smart_render_cache() {
    smart_render_cache.reset();
    pending_owner_tiles.tiles.reset();
}

std::vector<LayerId> EditSession::target_layer_ids() const {
    // The qualified name reaches the free function; unqualified, it would find this member
    // instead.
    return orvane::target_layer_ids(document, selected_layers, active_layer);
}

Status EditSession::set_selection(std::optional<MaskTiles> mask, std::optional<std::string> name) {
    // The label is chosen before the mask is moved into the step on the next line.
    std::string label = name ? std::move(*name) : std::string(mask ? "Select" : "Deselect");
    return execute_selection_step(std::make_unique<SetSelection>(std::move(label), std::move(mask)));
}

Status EditSession::execute_selection_step(UndoCommandPtr step) {
    // Reselect remembers the selection a step replaced, so only a step that happened.
    std::optional<MaskTiles> replaced = document.selection;
    ORVANE_TRY(execute(std::move(step)));
    // A step that starts from no selection leaves the memory alone: after select A, deselect,
    // select B, Reselect still holds A.
    if (replaced) previous_selection = std::move(replaced);
    return {};
}

}  // namespace orvane
