#pragma once
// The document's alpha channels (saved selections: new, delete, save the selection into
// them, load them back with a selection mode) and Quick Mask (the selection as a grey
// layer to paint, and back). Every change is one history entry; a failed one records
// nothing.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/document.h"
#include "model/edit_session.h"
#include "selection/mask_combine.h"

namespace orvane {

// What the session keeps while Quick Mask is on (a tool state): the layer that was
// active when it began and whether there was no selection then.
struct QuickMaskSession {
    std::optional<LayerId> active_before;
    bool entered_without_selection = false;
};

// A copy of the list; the pixel tiles are shared until written.
std::vector<AlphaChannel> clone_channel_list(const std::vector<AlphaChannel>& channels);

// "New Channel": an empty channel at the end; a blank name becomes "Alpha N".
Status new_alpha_channel(EditSession& session, const std::string& name);
// "Delete Channel"; "no such channel" past the end.
Status delete_alpha_channel(EditSession& session, size_t index);
// The channel combined with the selection by mode (inverted first when asked) becomes the
// selection ("Select"), or nothing is selected ("Deselect") when the result is empty.
Status load_channel_as_selection(EditSession& session, size_t index, SelectionMode mode, bool invert);
// "Save Selection" into a new channel; "nothing selected" without a selection.
Status save_selection_to_channel(EditSession& session, const std::string& name);
// "Save Selection" into an existing channel, combined with its pixels by mode.
Status save_selection_into_channel(EditSession& session, size_t index, SelectionMode mode);

// "Quick Mask": the selection (everything without one) becomes the document's grey Quick
// Mask layer, which becomes active. "Exit Quick Mask": its grey becomes the selection
// again (none when it was begun without a selection and is still all white), and the
// layer active before comes back.
Status toggle_quick_mask(EditSession& session);

}  // namespace orvane
