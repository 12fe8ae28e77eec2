#pragma once
// The Brush Settings panel's left column: "Brushes", then one row per section with its
// check box, and the rule a click on a row follows.
#include <array>
#include <string>
#include <string_view>

#include "app/tool_state.h"

namespace orvane {

class App;

struct BrushSection {
    std::string_view id;
    std::string_view label;
    bool has_page = false;
    bool has_box = true;  // "tip" is always on and has none
};

// The eleven sections in the list's order.
const std::array<BrushSection, 11>& brush_settings_section_list();

// The on/off flag of a section id ("shape" → shape, "scatter" → scattering, … "buildup"
// → build_up); none for "tip", "smoothing" and unknown ids.
bool* section_flag(BrushDynamics& dynamics, std::string_view id);
// "tip" always; "smoothing" while smoothing is above 0; else its flag.
bool brush_section_on(const ToolState& tools, std::string_view id);

// A click on a row, `on_box` when it fell on the check box grown by 4 px: a click on the
// box, or any click on a row without a page, toggles the section (smoothing becomes 0.1
// or 0); a row with a page also becomes the current section, and a click beside its box
// switches the section on, so a page never opens with its section off.
void click_brush_section(ToolState& tools, std::string& current, const BrushSection& section, bool on_box);

// The column, 158 px wide: "Brushes" queues "window.brushes"; rows 22 px high.
void draw_brush_settings_sections(App& app);

}  // namespace orvane
