#pragma once
// The operation dialog's body for one frame: with a preview pane the pane, 17 px and
// the button column, then the preset row and the page in a scroll area 319 px wide;
// without one the preset row and the page in a 300-px column, 14 px, the button column.
// The column (96 px at least): OK, Cancel, Reset, 8 px and "Preview".
#include "dialogs/op_dialog_record.h"

namespace orvane {

// 0 open, 1 OK, 2 Cancel (the buttons only; the frame's keys answer after). Reset puts
// every spec's key back to its default (other keys stay) and marks the values changed.
int show_operation_dialog(OpDialog& dialog, bool focus_first_number = false);

}  // namespace orvane
