#pragma once
// The one-line usage hint of a tool, for the Info panel.
#include <string>
#include <string_view>

namespace orvane::ui {

// The hint of the tool in the interface language, the keys named as on this keyboard
// (Alt, Ctrl, Enter); empty for a tool without one.
std::string tool_hint_text(std::string_view tool_id);

}  // namespace orvane::ui
