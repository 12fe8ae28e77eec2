#pragma once
// The brush preset picker's state for the run (never saved): search, expanded sets, the
// preset applied last, the naming and delete rows, and where and whether it is open.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "settings/saved_records.h"

namespace orvane {

// The open naming row: a new preset (renaming none) or the preset being renamed.
struct BrushNameRow {
    std::optional<BrushPreset> renaming;
    std::string text;
};

struct BrushPickerState {
    std::string search;
    std::vector<std::string> open_sets;  // untranslated set names shown expanded
    std::optional<BrushPreset> current_preset;
    std::optional<BrushPreset> pending_delete;
    std::optional<BrushNameRow> name_row;
    bool open = false;
    std::array<float, 2> anchor{0.f, 0.f};  // screen pixels of the wanted top-left corner
    float last_height = 0.f;
    bool just_opened = false;
    // The press that closed the popup must not reach the canvas: that is the canvas's
    // `canvas_input_held`, set by the picker.
    bool focus_name = false;
    // The list's scroll area height in the latest frame (what the rows asked for).
    float list_height = 0.f;
};

}  // namespace orvane
