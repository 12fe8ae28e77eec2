#pragma once
// Message boxes of the system, shown without an owner window.
#include <string>

namespace orvane::platform {

// Shows an error message box and returns when it is closed. When no box can be shown
// (no display), the caption and text go to standard error instead.
void show_error_box(const std::string& caption, const std::string& text);

}  // namespace orvane::platform
