#pragma once
// The insides of the Variables and Apply Data Set windows (floating windows the frame
// shows while their states exist): each edits its state and answers Commit (OK, Apply),
// Cancel, or Open when neither button was pressed.
#include <string>
#include <utility>
#include <vector>

#include "app/dialog.h"
#include "app/variables_state.h"
#include "base/layer_id.h"

namespace orvane {

// The hint, the "Layer:" box over the type layers (by name, in list order) and the
// "Name:" field (the keyboard's as the window opens), then OK and Cancel.
DialogAnswer draw_variables_define_content(VariablesDefineState& state,
                                           const std::vector<std::pair<LayerId, std::string>>& type_layers);

// The data row box ("N: first, second, third") and Apply and Cancel.
DialogAnswer draw_apply_data_set_content(DataSetState& state);

// A data row as the box shows it: its number, ": ", its first three fields joined by ", ".
std::string data_set_row_label(const std::vector<std::string>& row, uint64_t number);

}  // namespace orvane
