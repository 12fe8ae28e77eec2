#pragma once
// A one-line text field over a std::string of any length (the toolkit's resize callback).
#include <imgui.h>

#include <string>

namespace orvane::ui {

// True when the text changed this frame; `hint` may be null.
bool string_field(const char* id, std::string& text, const char* hint = nullptr, ImGuiInputTextFlags flags = 0);

}  // namespace orvane::ui
