#pragma once
// A one-line text field over a std::string of any length, and the toolkit's resize
// callback that lets any of its fields edit a std::string.
#include <imgui.h>

#include <string>

namespace orvane::ui {

// The callback of a field flagged ImGuiInputTextFlags_CallbackResize whose user data is
// the std::string it edits: the string grows with the text.
int grow_string_callback(ImGuiInputTextCallbackData* data);

// True when the text changed this frame; `hint` may be null.
bool string_field(const char* id, std::string& text, const char* hint = nullptr, ImGuiInputTextFlags flags = 0);

}  // namespace orvane::ui
