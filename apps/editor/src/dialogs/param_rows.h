#pragma once
// The generic rows of an operation's parameter page: the label cell, the number row
// (drag field and unit), the slider under it and the choice row; with the rules they
// follow (decimals, drag speed, the slider's travel and snapping, the label column).
#include <string>
#include <string_view>
#include <vector>

#include "model/param_spec.h"

namespace orvane {

struct ParamRowLayout {
    float row_width = 300.f;
    bool compact = false;       // a filter's layout beside its preview pane
    float label_width = 62.f;   // the label column, in the compact layout
};

// Decimals shown for a step: 2 below 0.1, 1 below 1, else 0.
int param_decimals(float step);
// Pixels of drag per unit: max(range ÷ 300, max(step, 0.01)).
float param_drag_speed(const ParamSpec& spec);
// Where a value sits on the slider's travel, 0 … 1 (0 in the middle of a range around it).
float slider_position(float value, float min, float max);
// The value at travel position t (0 … 1), snapped to the step (whole numbers from a step
// of 1 on) and clamped to the range.
float slider_value_at(float t, const ParamSpec& spec);
// The widest "label:" of the specs with a control label (not a No/Yes switch), at least
// 60 px, rounded up, plus 2. Measured in the current font.
float param_label_column_width(const std::vector<ParamSpec>& specs);
// The option index a value picks: rounded, 0 when not above 0, at most the last.
size_t param_option_index(float value, size_t option_count);

// The translated label with a colon: right-aligned in the label column in the compact
// layout, else plain.
void draw_param_label_cell(std::string_view label, const ParamRowLayout& layout);
// Label, drag field and unit; true when the value changed.
bool draw_param_number_row(const ParamSpec& spec, float& value, const ParamRowLayout& layout);
// The 14-px slider on its own row; true when the value changed.
bool draw_param_slider(const ParamSpec& spec, float& value, const ParamRowLayout& layout);
// Label and a 170-px choice box; writes the index back; true when it changed.
bool draw_param_combo_row(const ParamSpec& spec, float& value, const ParamRowLayout& layout);

}  // namespace orvane
