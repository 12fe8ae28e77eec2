#pragma once
// Parameters of an operation dialog that follow one another while a switch is on: Image
// Size's width and height keep the document's proportions with Constrain Proportions.
#include <string_view>

#include "dialogs/op_dialog_record.h"

namespace orvane {

// After `changed` was edited: its partner takes the proportional value (rounded, within
// its range) when the pair's switch is on. The proportion is the pair's values when the
// dialog opened; nothing happens for a parameter of no pair.
void follow_linked_param(OpDialog& dialog, std::string_view changed);

}  // namespace orvane
