#pragma once
// The live preview of a parametric dialog. While it runs, the target layer shows the
// dialog's current parameters (or the target adjustment layer carries them) without any
// history; end puts everything back exactly, commit leaves at most one step. The state
// is kept in the editing session, one preview at a time:
//     begin_dialog_preview(s, "filter.blur.gaussian");
//     update_dialog_preview(s, params);  // as often as the values change
//     commit_dialog_command(s, params);  // OK; or end_dialog_preview(s) on Cancel
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/adjustment.h"
#include "model/edit_session.h"
#include "model/param_map.h"
#include "model/param_spec.h"
#include "pixels/tile_bands.h"
#include "pixels/tile_map.h"

namespace orvane {

// A running pixel preview: the dialog's id, the target layer and its pixels from when
// the preview began (tiles shared, so beginning copies nothing).
struct DialogPreview {
    std::string op;
    TileMap saved_tiles;
    LayerId layer;
    bool showing_saved = false;  // the layer shows saved_tiles, the preview waits here
    // The dialog edits the smart filter at smart_filter_index instead of adding one.
    bool smart_filter_edit = false;
    uint64_t smart_filter_index = 0;
};

// A running edit of an adjustment layer's record: the record as it was at begin.
struct AdjustmentEdit {
    Adjustment saved;
    LayerId layer;
};

// Ends any running preview first. "edit.fade" needs a valid fade record ("nothing to
// fade") and targets its layer; an adjustment layer whose op is the id is edited as a
// record; any other id needs an entry in the registry (id + " has no preview"), an
// active layer ("no active layer"; LayerNotFound, IsGroup), the type-layer check and an
// unlocked layer ("layer is locked"). Begin changes no pixels. It always takes the
// session's pending smart-filter edit: when its op is the id, the dialog edits that
// filter of the smart object; "layer.smart_filter.blending" needs one ("no smart filter
// to blend"). On a smart object the preview re-renders it with the filter added (or
// replaced) and commit records it as a smart filter.
Status begin_dialog_preview(EditSession& session, std::string_view op_id);
// Shows `params` on the target, always computed from the saved pixels ("no preview"
// without a preview; a failing update leaves the previous preview showing).
Status update_dialog_preview(EditSession& session, const ParamMap& params);
// The pixel work of an update worked out apart from the session, so that it can run on
// the pool while frames go on: `compute` reads only its own copies (tiles shared). Called
// under a raised stop flag (base/cancel_flag.h) it ends early with CoreError::stopped().
struct DetachedPreview {
    LayerId layer;
    std::function<Result<TileMap>()> compute;
};
// The detached form of update_dialog_preview for a pixel preview of a registry operation,
// or of a smart object (the dialog's filter added or edited, or the edited filter's
// blending); none for the others (Fade, records, no preview), which update_dialog_preview
// shows at once.
std::optional<DetachedPreview> detach_dialog_preview(const EditSession& session, const ParamMap& params);
// The same update made a row of tiles at a time, each band of the layer's result handed to
// the sink as it is made (a caller turning it into what the canvas draws holds one band,
// not the layer): for an operation whose result comes in bands (apply_op_to_bands) on the
// layers detach_dialog_preview serves; none for the others. `compute` ends as
// CoreError::stopped() when the stop flag was raised while it ran.
struct DetachedBandPreview {
    LayerId layer;
    std::function<Status(const TileBandSink&)> compute;
};
std::optional<DetachedBandPreview> detach_dialog_preview_in_bands(const EditSession& session, const ParamMap& params);
// Shows the finished pixels of a detached update on the running preview's layer, as
// update_dialog_preview would have; "no preview" when that preview has ended or moved to
// another layer since (the pixels are dropped then).
Status show_detached_preview(EditSession& session, LayerId layer, TileMap pixels);
// While a newer update is worked out, the finished preview need not stay beside the
// original and the new result: the layer gets its saved pixels back (the canvas keeps
// what it drew of the preview) and the preview's pixels are handed over, for the caller
// to drop off the frame. Empty when the layer shows no finished pixel preview (none
// runs, Fade, a smart object, or the saved pixels are already back).
TileMap take_back_shown_preview(EditSession& session);
// Swaps the layer's preview with its saved pixels for one render of the unchanged
// picture; true when it swapped (never for "edit.fade").
bool toggle_dialog_preview(EditSession& session);
// Puts back what the preview changed and forgets it; never fails.
void end_dialog_preview(EditSession& session);
// Ends the preview and applies the parameters as history: one step named after the
// operation's title without trailing "…" (Fade: "Fade " + the faded label; an
// adjustment layer: "Modify <title> Layer", nothing when the record is unchanged).
// A failure after the preview was taken leaves the saved pixels and records nothing.
Status commit_dialog_command(EditSession& session, const ParamMap& params);
// Whether a pixel preview or an adjustment edit runs.
bool dialog_preview_running(const EditSession& session);

// The record the dialog's parameters make of `record`: exactly its operation's keys
// (given or default, clamped). Gradient maps: "gradient" 3 + k takes library gradient k
// into the "gm_" keys and stores "gradient" 2; "gradient" 2 keeps the record's own stops.
Adjustment merge_adjustment_params(const Adjustment& record, const ParamMap& params);
// The layer a dialog targets (a mask's owner for an active mask) and whether it is an
// adjustment layer of exactly `op_id`; (false, 0) without an active layer.
std::pair<bool, LayerId> active_adjustment_matches(const EditSession& session, std::string_view op_id);
// The entry's title without trailing "…" characters (three full stops stay).
std::string strip_trailing_ellipsis(OpSpec entry);

}  // namespace orvane
