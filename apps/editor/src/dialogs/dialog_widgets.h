#pragma once
// The pieces the small dialogs share: the titled modal window, a text field over a
// std::string, and the OK and Cancel row that Enter also answers.
#include <imgui.h>

#include <string>
#include <string_view>

#include "app/dialog.h"

namespace orvane {

// Opens the modal window titled `title` (already translated), centred, sized to its
// body; `id` keeps windows of the same title apart.
bool begin_titled_dialog(const std::string& title, std::string_view id);

// True when the text changed this frame.
bool edit_text(const std::string& label, std::string& text, ImGuiInputTextFlags flags = 0);

// OK commits, Cancel cancels; with neither pressed, Enter this frame commits.
DialogAnswer ok_cancel_row();

}  // namespace orvane
