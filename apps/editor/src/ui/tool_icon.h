#pragma once
// The vector picture of a tool, chosen by its catalogue id, in one colour, designed in a
// 20 × 20 box centred on the rectangle and never scaled. An id the painter does not
// know shows its first character (a … z upper-cased; "?" for the empty id).
#include <imgui.h>

#include <span>
#include <string>
#include <string_view>

namespace orvane::ui {

void draw_tool_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view tool_id, ImU32 colour);

// The text a tool id without a picture shows: its first character (decoded as every
// name is, U+FFFD for a broken start), ASCII a … z upper-cased, "?" for the empty id.
std::string tool_icon_letter(std::string_view tool_id);

// Every id the painter has a picture for, in its table's order.
std::span<const std::string_view> tool_icon_ids();

}  // namespace orvane::ui
