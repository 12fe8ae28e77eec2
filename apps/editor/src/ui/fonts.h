#pragma once
// The interface fonts: the first readable regular face as "ui", a bold family behind it.
#include <string>
#include <vector>

struct ImFont;

namespace orvane::ui {

// Regular and bold candidates, in the order they are tried.
std::vector<std::string> regular_font_candidates();
std::vector<std::string> bold_font_candidates();

// Loads the fonts into the current GUI context's atlas (with the Vietnamese ranges);
// the built-in font stays behind for what the faces lack. Returns the regular face's
// file, empty when only the built-in font is in use.
std::string install_interface_fonts();
// The bold face, or the regular one when no bold face was read.
ImFont* bold_font();

}  // namespace orvane::ui
