#pragma once
// The preset row of an adjustment's dialog: "Preset:" with Default, the built-in
// presets and the name of what the values are now ("Custom" once edited), and for the
// six adjustments with preset files "Load Preset…" and "Save Preset…".
#include <string>
#include <vector>

#include "dialogs/op_dialog_record.h"

namespace orvane {

// What the preset box shows (English): the picked preset's name while the values are
// still its own, else "Default" at the defaults, else "Custom".
std::string shown_preset_name(const OpDialog& dialog);
// The values of preset i over the defaults; the pair remembers it. Out of range: nothing.
void pick_builtin_preset(OpDialog& dialog, size_t index);
// Every spec back to its default (other keys stay); the preset pair goes.
void pick_default_preset(OpDialog& dialog);
// The preset file's values over the defaults; a file that cannot be read or is no
// preset of this kind changes nothing and says why in the dialog's message.
void load_preset_file(OpDialog& dialog, const std::string& path);
// Writes the values as the adjustment's preset file (temporary file and rename); a
// failure is kept in the dialog's message for the driver to show.
void save_preset_file(OpDialog& dialog, const std::string& path);

// The row (nothing for an operation without built-in presets), then 6 px.
void draw_preset_row(OpDialog& dialog);

}  // namespace orvane
