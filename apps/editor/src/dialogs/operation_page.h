#pragma once
// The parameter page of an operation: the special sections its id asks for (the curve
// editor, Color Range's sample row, Select and Mask's rows, the Lens Correction page)
// and one generic row per visible parameter (switch, choice, number with its slider),
// the colour swatches of "Custom…" colours, the loading buttons of Color Lookup and
// Displace, and Hue/Saturation's Colorize coupling. Edits `values` in place.
#include <array>
#include <string_view>

#include "dialogs/op_dialog_record.h"

namespace orvane {

// Whether the spec gets a row: labelled, not one of Curves' older "p" keys, in the
// selected group, not hidden, Color Range's "range" only while localized, among
// `shown_keys` when those are given.
bool param_row_visible(const OpDialog& dialog, const ParamSpec& spec);
// The hue Colorize starts from for a foreground colour: −180 … 180, whole degrees.
float colorize_hue(const std::array<float, 3>& rgb);

// Draws the page; sets `changed` and answers true when a value changed this frame.
// With `focus_first_number` (the frame the dialog opens) the first number field takes
// the keys.
bool draw_operation_params(OpDialog& dialog, bool focus_first_number = false);

}  // namespace orvane
