#pragma once
// The header of a docked tab group: a row of tabs and, at its right end, the button
// that opens the active tab's panel menu. The dock keeps the active index; the strip
// draws, reports a click and hands back a command chosen in the menu.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;

namespace orvane {

class App;

// What a strip hands to its panel menu: the state, the active tab's id, and the slot
// the menu writes the chosen command id into.
struct PanelMenuContext {
    App& app;
    std::string_view tab_id;
    std::optional<std::string> command;
};

struct TabClick {
    bool clicked = false;
    size_t index = 0;
};

// Each label's width laid out on one line in the font at its size, in whole points as the
// toolkit sizes a text item.
std::vector<float> collect_tab_labels(const std::vector<std::string>& labels, ImFont* font, float size);
// The side margin of every tab: the room left after the labels and the menu button's
// 30 px shared out, at least 5 and at most 12 px a side.
float tab_side_margin(float strip_width, const std::vector<float>& widths);

// Draws the strip at the cursor over the full available width.
TabClick draw_panel_tab_strip(std::string_view group_id, const std::vector<std::string>& labels, size_t active,
                              PanelMenuContext& menu);

}  // namespace orvane
