#pragma once
// The small controls the Character and Paragraph panels share: a 26 × 24 icon button
// filled when current, and a text toggle; both noted by name for the state snapshot.
#include <imgui.h>

#include <functional>
#include <string>

namespace orvane {

// A square icon button; `paint` draws the icon in the colour given. True when clicked.
bool type_icon_button(const std::string& id, const char* tooltip, bool current,
                      const std::function<void(ImDrawList&, ImVec2, ImVec2, ImU32)>& paint);

// A text toggle ("B", "TT" …), filled while on. True when clicked.
bool type_text_toggle(const std::string& id, const char* text, const char* tooltip, bool on);

}  // namespace orvane
