#pragma once
// The one door through which an operation of the engine runs on the active layer of an
// editing session as one undoable, fadeable step that feeds the recent-filters list.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/layer_id.h"
#include "base/result.h"
#include "layers/apply_op_to_layer_copy.h"
#include "model/edit_session.h"
#include "model/param_map.h"
#include "layers/smart_filters.h"
#include "model/smart_object.h"

namespace orvane {

// Refuses operations a type layer cannot take: "filter." ids (but "filter.convert_smart")
// with "type layer: rasterize it or convert it to a smart object before running a
// filter", "image.adjust." and "image.auto_" ids with "type layer: rasterize it before
// adjusting its colours". A layer not found, or without text, passes.
Status check_op_target_layer(const EditSession& session, std::string_view op_id, LayerId layer);

// check_op_target_layer, then "layer is locked" (locked or pixels locked), then a smart
// object's "Not available in Orvane for Windows yet.": whether the operation may rewrite
// the layer's pixels.
Status check_pixels_editable(const EditSession& session, std::string_view op_id, const Layer& layer);

// The history label of an operation: its registry title less every trailing "…"; empty
// for an id the registry lacks.
std::string op_history_label(std::string_view op_id);

// Runs the operation on the active layer's pixels inside the selection as one step
// named by op_history_label; on success keeps the old pixels for Fade, records the
// filter in the recent-filters list and makes it the session's last filter. Fails with
// "no active layer", the group error, the type-layer refusals, "layer is locked" (locked
// or pixels locked), or the engine's or the step's error; nothing changes then. A smart
// object takes the operation as a new smart filter instead (no Fade source then).
Status run_filter_on_active_layer(EditSession& session, std::string_view op_id, const ParamMap& params);

// A whole-layer pass of a command of its own (Invert, Desaturate) through the selection
// weight (null: everything), in place of a registry operation.
using LayerPixelPass = TileMap (*)(const TileMap& tiles, const MaskTiles* selection);

// run_filter_on_active_layer taken apart, so that the pixels can be worked out on another
// thread while the session goes on: what the work reads, copied (tiles shared).
// A smart object's new smart filter, or an edit of one at its dialog's OK, worked out: the
// work sets the filter on the object (a first filter's mask from the content's bounds
// renders the object) and renders it with its filters over the canvas; the step then sets
// both, and leaves no Fade source.
struct SmartFilterRun {
    SmartObject before;
    SmartFilterSession session;
    std::optional<SmartObject> with_filter;  // set by the work, taken by the step
    std::optional<uint64_t> edited = std::nullopt;  // the filter an edit changes; none: a new filter
};

struct DetachedLayerRun {
    LayerId layer;
    std::string op_id;
    ParamMap params;
    std::string label;
    TileMap before;
    LayerOpInputs inputs;
    // Set for a command's own pass: it runs in place of the operation, and its step
    // becomes no recent or last filter.
    LayerPixelPass pass = nullptr;
    // Set for Fade: the pixels of before the faded command, which `before` (the layer
    // now) is blended onto; its step uses the Fade record up and leaves none.
    std::optional<TileMap> fade_source = std::nullopt;
    // Set for a smart object, which takes the operation as a new smart filter.
    std::shared_ptr<SmartFilterRun> smart = nullptr;
};

// The checks of run_filter_on_active_layer and its errors, then the copy (for a smart
// object, the object with the new smart filter).
Result<std::optional<DetachedLayerRun>> detach_filter_on_active_layer(const EditSession& session,
                                                                      std::string_view op_id, const ParamMap& params);
// The edit of the active smart object's filter at `index` by its dialog's OK (`op_id` the
// dialog's: the filter's own, the Filter Gallery's or the blending dialog's), taken apart;
// none where the run in the frame would refuse or has nothing to edit (it then says why).
std::optional<DetachedLayerRun> detach_smart_filter_edit(const EditSession& session, uint64_t index,
                                                         std::string_view op_id, const ParamMap& params);
// The copy of a command's own pass over the active layer, named `label` (the caller has
// made its checks); fails as layer_tiles fails.
Result<DetachedLayerRun> detach_layer_pass(const EditSession& session, LayerId layer, std::string_view op_id,
                                           std::string label, LayerPixelPass pass);
// Edit > Fade's run with these dialog values, taken apart; none when there is nothing to
// fade (the run in the frame reports it).
std::optional<DetachedLayerRun> detach_fade(const EditSession& session, const ParamMap& params);
// The new pixels of the layer; touches no session.
Result<TileMap> work_out_layer_run(const DetachedLayerRun& run);
// Records them as run_filter_on_active_layer does: one step, the Fade source, the recent
// filter and the last filter (a command's own pass: the step and the Fade source). Fails
// without a change when the layer is gone.
Status record_layer_run(EditSession& session, const DetachedLayerRun& run, TileMap pixels);
// The three in a row: the run in the frame of a command taken apart so.
Status run_detached_layer_run(EditSession& session, Result<DetachedLayerRun> run);

}  // namespace orvane
