#pragma once
// The options bar's part while a type tool is active: family, style, size, anti-aliasing,
// alignment and colour, then the hint or Cancel and OK. It edits the type tool's options
// and runs "type.apply_options" when one changed, which carries them into the running
// edit or the active type layer.
#include <imgui.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane {

class App;

// What the bar drew in the last frame, for the state snapshot: each control's name and
// window rectangle, whether the hint showed; and the family drop-down's search text,
// which lives while the program runs (there is one bar).
struct TypeBarFrame {
    bool drawn = false;
    std::vector<std::pair<std::string, std::array<float, 4>>> controls;
    bool hint = false;
    std::string family_search;
};
TypeBarFrame& type_bar_frame();
// Forgets the last frame's controls (the bar is not drawn in every frame).
void clear_type_bar_frame();

// Whether `tool` is one of the four type tools.
bool is_type_tool(std::string_view tool);

void draw_type_options_bar(App& app);

// Four lines centred in [min, max]: long, short, long, short, the short ones set by the
// alignment (0 left, 1 centre, 2 right).
void paint_align_icon(ImDrawList& draw, ImVec2 min, ImVec2 max, uint8_t align, ImU32 colour);

}  // namespace orvane
