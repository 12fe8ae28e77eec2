#pragma once
// A text field over a std::string, as the small dialogs draw their typed fields.
#include <imgui.h>

#include <string>

namespace orvane {

// True when the text changed this frame.
bool edit_text(const std::string& label, std::string& text, ImGuiInputTextFlags flags = 0);

}  // namespace orvane
