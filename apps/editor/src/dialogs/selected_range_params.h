#pragma once
// The settings an adjustment dialog shows for the one channel, range, tone or output row
// its selector picks (Levels' Channel, Hue/Saturation's Edit, Color Balance's Tone,
// Selective Color's Colors, Channel Mixer's Output Channel): the shown keys ("in_black")
// are that pick's, the others keep theirs under their own keys ("red_in_black").
#include "dialogs/op_dialog_record.h"
#include "model/param_map.h"

namespace orvane {

// What the page reads before it draws its rows, to see what they changed.
struct SelectedRangeState {
    bool applies = false;
    int pick = 0;
    ParamMap shown;     // the shown keys' values
    bool gray = false;  // the Channel Mixer's Gray output (its monochrome row)
};

SelectedRangeState selected_range_before(const OpDialog& dialog);

// After the rows: a new pick first keeps the shown values under the old pick's keys, then
// shows the new pick's own values; an edited shown value is written under the pick's
// keys too (the Channel Mixer's work reads only those). The mixer's Gray output and its
// Monochrome switch go together: either one picks the monochrome row.
void follow_selected_range(OpDialog& dialog, const SelectedRangeState& before);

}  // namespace orvane
