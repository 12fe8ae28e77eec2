#pragma once
// The selection level's rows of the dialog-command runner (ops/dialog_command_runner.h).

namespace orvane {

// "select.select_and_mask", "select.transform", "select.focus_area", "select.color_range"
// and the modifiers "select.modify.expand", "contract", "border", "smooth", "feather".
void register_selection_dialog_commands();

}  // namespace orvane
