#pragma once
// The rows the Brush Settings pages are made of: a slider under its label showing the
// stored value times a scale, a whole-number slider, a "Control:" choice, a labelled
// choice box. Each answers true when the user changed the value this frame.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "paint/brush_params.h"

namespace orvane {

// round(stored × scale) with the suffix; logarithmic when min > 0 and max ÷ min > 100;
// a change stores the slider's value ÷ scale. An empty label draws no label line.
bool scaled_slider_row(std::string_view label, float& stored, float min, float max, float scale,
                       std::string_view suffix);
bool int_slider_row(std::string_view label, uint32_t& stored, uint32_t min, uint32_t max);
// "Control:" and a 150-px box of the offered controls; a stored code past them shows
// the last one offered.
bool brush_control_row(std::string_view hidden_id, DynamicsControl& stored, size_t offered);
// The label (already translated), then a box of `width` over the items; `index` is clamped into them.
bool labelled_choice_row(std::string_view label, std::string_view hidden_id, float width,
                         const std::vector<std::string>& items, size_t& index);

// The choices a control offers: all five for the angle, else "Off", "Fade", "Pen Pressure".
inline constexpr size_t kAngleControls = 5, kPlainControls = 3;

}  // namespace orvane
