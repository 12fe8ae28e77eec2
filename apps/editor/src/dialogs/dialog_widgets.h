#pragma once
// A text field over a std::string, as the dialogs draw their typed fields: the buffer
// grows with the text, so a text of any length is kept whole.
#include <imgui.h>

#include <string>

namespace orvane {

// True when the text changed this frame. `callback` (with `user`) sees the toolkit's
// other callback events of `flags`; the resizing is this field's own.
bool edit_text(const std::string& label, std::string& text, ImGuiInputTextFlags flags = 0,
               ImGuiInputTextCallback callback = nullptr, void* user = nullptr);
// The same with a greyed hint shown while the text is empty.
bool edit_text_with_hint(const std::string& label, const std::string& hint, std::string& text);

}  // namespace orvane
