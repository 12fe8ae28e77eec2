#pragma once
// One open document's editing state: the document and its undo history, the active
// and selected layers, the colours and the transient tool and dialog records. Every
// change to the document goes through EditSession::execute as an undo step.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "model/canvas_placement.h"
#include "model/document.h"
#include "model/fill_source.h"
#include "base/layer_id.h"
#include "model/param_map.h"
#include "base/result.h"
#include "pixels/rgb.h"
#include "pixels/tile_map.h"
#include "model/undo_command.h"
#include "model/undo_history.h"

namespace orvane {

class EditSession;

// A History snapshot: a name and a copy of the document (tiles shared).
struct HistorySnapshot {
    std::string name;
    Document document;
};

// A filter-mask side layer being shown: the tiles last written into it and the filter
// mask they were made from.
struct FilterMaskView {
    TileMap tiles;
    LayerId mask_layer;
    std::optional<MaskTiles> mask;
};

// The last smart-object render: the layer's unfiltered and fully filtered tiles.
struct SmartRenderCache {
    std::shared_ptr<const TileMap> unfiltered;
    LayerId layer;
    std::shared_ptr<const TileMap> filtered;
};

// A smart-object layer's pixels from before live filter-mask previews changed them.
struct PendingOwnerTiles {
    LayerId layer;
    std::optional<TileMap> tiles;  // none = nothing pending
};

// The last blur, high-pass or unsharp-mask filter run by id, with its two values as
// given (a radius of 1.5 repeats as 1.5).
struct QuickFilterRecord {
    std::string command_id;
    float first = 0.f;
    float second = 0.f;
};

// The last operation run on the active layer through the operation table (apply_op).
struct LastFilter {
    std::string op;
    ParamMap params;
};

// The smart-object follow-up of execute, provided by the smart-object renderer as part
// of CoreServices (model/core_services.h). While empty, execute and undo do no
// smart-object work.
struct SmartObjectFollowUp {
    // After a step was applied to a document with side layers: brings the smart objects
    // whose filter mask was painted up to date. Each extra step it applies is appended
    // to `applied`, in order, whether or not a later one fails; on failure it returns
    // the error and execute takes back every applied step.
    std::function<Status(EditSession& session, const std::string& step_name, std::vector<UndoCommandPtr>& applied)>
        follow_filter_masks;
    // Writes every side layer's filter mask into it again (force off).
    std::function<void(EditSession& session)> refresh_filter_mask_views;
};

class EditSession {
public:
    // The document's topmost root layer is active; every raster layer's tiles are kept
    // as the history state.
    explicit EditSession(Document document);

    EditSession(EditSession&&) = default;
    EditSession& operator=(EditSession&&) = default;

    // Applies the step, lets dependent smart objects follow, clears the mask caches,
    // records it and marks the session changed. On failure the document is as it was
    // and nothing is recorded.
    Status execute(UndoCommandPtr step);
    // True when a step was undone (redone), false when the list was empty.
    Result<bool> undo();
    Result<bool> redo();

    // Records the newest `count` steps (fewer when the list is shorter) again as one
    // compound step under `name`, oldest first. Nothing is applied again.
    void merge_last_steps(size_t count, std::string name);

    // The steps one command records between its construction and merge() undo as one:
    // no trimming splits them meanwhile, and merge() joins them under the label.
    //     EditSession::StepGroup group(session);
    //     ORVANE_TRY(session.execute(...)); ORVANE_TRY(session.execute(...));
    //     group.merge("Image Size");
    // Left without merge(), the steps stay separate and trimming resumes.
    class StepGroup {
    public:
        explicit StepGroup(EditSession& session);
        ~StepGroup();
        StepGroup(const StepGroup&) = delete;
        StepGroup& operator=(const StepGroup&) = delete;

        // Steps recorded since the group began (still in the undo list).
        size_t steps_added() const;
        // Joins the steps recorded since the group began into one under `name` (one step
        // is renamed; none records nothing) and ends the group.
        void merge(std::string name);

    private:
        void release();
        EditSession* session_;
        uint64_t mark_;
        bool open_ = true;
    };

    // The active layer's id when a layer has it (found as Document::find_layer finds
    // layers), else "no active layer": the one rule every command resolves it by.
    Result<LayerId> active_layer_id() const;
    // Makes active_layer name an existing layer again: the last selected layer that
    // still exists, else the last layer in pre-order, else none.
    void repair_active_layer();
    // 8, 16 or 32; else "bit depth must be 8, 16 or 32". Records no step.
    Status set_bit_depth(uint32_t depth);
    // Merges entries into the information map and removes the `removed` keys, skipping
    // "mode", "profile", "resolution" and "global_light" in both; marks the session
    // changed only when the map changed. Records no step.
    void merge_document_info(const std::map<std::string, std::string>& entries,
                             const std::vector<std::string>& removed = {});
    // Replaces the guide list as one step named `label`; nothing is recorded when the list
    // equals the current one (orientation and position as 32-bit floats, in order).
    Status set_guides(std::vector<Guide> guides, const std::string& label);
    // set_selection with the default label.
    Status replace_selection(std::optional<MaskTiles> mask);
    // The fill-layer source the active layer stands for (its mask's or filter mask's
    // owner counting as the layer).
    std::optional<FillSource> active_fill_source() const;
    // The owning smart-object layer when the active layer is a side layer.
    std::optional<LayerId> active_filter_mask_owner() const;
    void clear_smart_render_cache();
    // The layer's pixels in the history state, flipped and turned as the canvas was since
    // (document.placement); none when the session keeps none for it, or when the canvas
    // was cropped or resized since, so that its pixels no longer line up with the canvas.
    std::shared_ptr<const TileMap> history_state_for(LayerId layer) const;
    // The layers a multi-layer command acts on (selected layers and the active layer).
    std::vector<LayerId> target_layer_ids() const;
    // Keeps the current selection for Reselect, then executes a SetSelection step named
    // `name`, else "Select" (a mask) or "Deselect" (none).
    Status set_selection(std::optional<MaskTiles> mask, std::optional<std::string> name = std::nullopt);
    // Executes `step`, a step that changes the selection (set_selection and selecting by
    // mode both end here), and keeps the selection it replaced for Reselect; a step that
    // fails leaves Reselect's memory as it was.
    Status execute_selection_step(UndoCommandPtr step);

    // The records that tool and dialog modules keep in the session (fade, transform and
    // move in progress, dialog and style previews, Liquify, …), one per type, absent
    // until a module stores one.
    template <class T>
    std::optional<T>& tool_state();
    // The stored record of type T, null when none is stored.
    template <class T>
    const T* find_tool_state() const;

    std::optional<LayerId> active_layer;
    // The selection when the current Quick Selection gesture began; cleared by execute.
    std::optional<std::optional<MaskTiles>> quick_select_start;
    Document document;
    UndoHistory history;
    std::vector<HistorySnapshot> snapshots;
    std::vector<LayerId> selected_layers;
    std::vector<FilterMaskView> filter_mask_views;
    std::optional<SmartRenderCache> smart_render_cache;
    PendingOwnerTiles pending_owner_tiles;
    std::optional<QuickFilterRecord> last_quick_filter;
    std::optional<LastFilter> last_filter;
    // The source of Fill with History and the history brushes, and the canvas size it
    // was kept at.
    std::map<LayerId, std::shared_ptr<const TileMap>> history_state_tiles;
    uint32_t history_state_width = 0;
    uint32_t history_state_height = 0;
    // The selection before the last selection change (Reselect).
    std::optional<MaskTiles> previous_selection;
    Rgb foreground{0.f, 0.f, 0.f};
    Rgb background{1.f, 1.f, 1.f};
    // The document has unsaved changes.
    bool changed = false;

private:
    // The last flipped or turned copy of a layer's history state, made from `source`.
    struct TurnedHistoryState {
        std::shared_ptr<const TileMap> source;
        CanvasPlacement placement;
        std::shared_ptr<const TileMap> tiles;
    };
    mutable std::map<LayerId, TurnedHistoryState> turned_history_state_;

    // Takes back steps already applied, newest first; the first failing revert's error.
    Status revert_applied(std::vector<UndoCommandPtr>& applied);
    // After undo and redo: caches cleared, filter-mask side layers shown afresh.
    void refresh_after_history_move();

    struct ToolStateSlot {
        virtual ~ToolStateSlot() = default;
    };
    template <class T>
    struct ToolStateSlotOf final : ToolStateSlot {
        std::optional<T> value;
    };
    std::unordered_map<std::type_index, std::unique_ptr<ToolStateSlot>> tool_states_;
};

template <class T>
std::optional<T>& EditSession::tool_state() {
    std::unique_ptr<ToolStateSlot>& slot = tool_states_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<ToolStateSlotOf<T>>();
    return static_cast<ToolStateSlotOf<T>&>(*slot).value;
}

template <class T>
const T* EditSession::find_tool_state() const {
    auto it = tool_states_.find(std::type_index(typeid(T)));
    if (it == tool_states_.end()) return nullptr;
    const std::optional<T>& value = static_cast<const ToolStateSlotOf<T>&>(*it->second).value;
    return value ? &*value : nullptr;
}

}  // namespace orvane
