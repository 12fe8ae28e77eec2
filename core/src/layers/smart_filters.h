#pragma once
// Smart filters and the filter mask: adding or replacing a filter in a copy of a smart
// object, and the commands that switch, delete, duplicate, move and clear filters,
// prepare the editing of a filter's parameters or blending, and delete, switch and
// edit the filter mask. Each change is one step through commit_smart_object_change.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "model/param_map.h"
#include "model/smart_object.h"

namespace orvane {

// A smart filter opened for editing: the next dialog preview of `op` edits the filter at
// `index` of the target smart object instead of adding one. The dialog host sets it too.
struct PendingSmartFilterEdit {
    uint64_t index = 0;
    std::string op;
};

// The session's pending smart-filter edit (absent when a session is built).
inline std::optional<PendingSmartFilterEdit>& pending_smart_filter_edit(EditSession& session) {
    return session.tool_state<PendingSmartFilterEdit>();
}

// A copy of `smart` with the filter added, or, with `replace` and an index inside the
// list, that filter's op and parameters replaced (its colours, mode, opacity and switch
// stay). The first filter of an object without a filter mask brings one: the selection,
// else the content's bounds over the canvas. Never fails; nothing is committed.
SmartObject set_smart_filter(const EditSession& session, const SmartObject& smart, std::string_view op,
                             const ParamMap& params, bool replace, uint64_t index);
// What set_smart_filter reads of the session, copied, so that the filter can be set on
// another thread (finding the content's bounds renders the object).
struct SmartFilterSession {
    std::optional<MaskTiles> selection;
    Rect canvas;
    Rgb foreground, background;
};
SmartFilterSession smart_filter_session(const EditSession& session);
SmartObject set_smart_filter(const SmartFilterSession& session, const SmartObject& smart, std::string_view op,
                             const ParamMap& params, bool replace, uint64_t index);

// The dialog of a smart filter's opacity and mode.
inline constexpr std::string_view kSmartFilterBlendingOp = "layer.smart_filter.blending";
// A copy of `smart` with the filter at `index` edited by its dialog's values: the blending
// dialog's opacity and mode (an index outside the list changes nothing), any other
// dialog's op and parameters as set_smart_filter replacing them.
SmartObject edit_smart_filter(const SmartFilterSession& session, const SmartObject& smart, std::string_view op,
                              const ParamMap& params, uint64_t index);

// "Toggle Smart Filter" / "Delete Smart Filter"; "no such smart filter".
Status toggle_or_delete_smart_filter(EditSession& session, uint64_t index, bool remove);
// "Duplicate Smart Filter" / "Move Smart Filter": the copy goes to min(to, length);
// moving onto its own place records nothing. "no such smart filter".
Status duplicate_or_move_smart_filter(EditSession& session, uint64_t from, uint64_t to, bool duplicate);
// The filter's op and parameters for its dialog; the next preview of that op edits it.
Result<std::pair<std::string, ParamMap>> smart_filter_at(EditSession& session, uint64_t index);
// "opacity" (percent, rounded) and "mode" (the blend-mode list without Pass Through);
// the next "layer.smart_filter.blending" preview edits the filter.
Result<ParamMap> smart_filter_blending_params(EditSession& session, uint64_t index);
// "Clear Smart Filters": no filters and no filter mask; "no smart filters".
Status clear_smart_filters(EditSession& session);
// "Disable Smart Filters" / "Enable Smart Filters", also on an empty list.
Status toggle_smart_filters(EditSession& session);
// "Delete Filter Mask"; "no filter mask".
Status delete_filter_mask(EditSession& session);
// "Disable Filter Mask" / "Enable Filter Mask"; "no filter mask".
Status toggle_filter_mask(EditSession& session);
// The smart object's hidden "Filter Mask" side layer (made once, then reused) filled
// from its mask and made active, its renderings cached for live strokes; no step. "the layer is not a smart object", "no smart
// filters".
Result<LayerId> edit_filter_mask(EditSession& session, LayerId smart_layer);

// The Layers panel's forms after "layer.smart_filter.": "<verb>.<index>" (edit,
// blending, delete, any other verb switches), "move.<from>.<to>", "copy.<from>.<to>"
// and "target_mask". Indexes are decimal digits, a leading "+" allowed; an id whose indexes
// do not read does nothing.
Status run_smart_filter_command(EditSession& session, std::string_view rest);

}  // namespace orvane
