#pragma once
// Parameters of an operation dialog that follow one another while a switch is on: Image
// Size's width and height keep the document's proportions with Constrain Proportions;
// Canvas Size's width and height turn into the change of size when Relative is ticked
// (and back into the size when it is cleared), so the canvas asked for stays the same.
#include <string_view>

#include "dialogs/op_dialog_record.h"

namespace orvane {

// After `changed` was edited: its partner takes the proportional value (rounded, within
// its range) when the pair's switch is on. The proportion is the pair's values when the
// dialog opened; nothing happens for a parameter of no pair. After Relative was toggled:
// the sizes lose or regain the document's size.
void follow_linked_param(OpDialog& dialog, std::string_view changed);

}  // namespace orvane
