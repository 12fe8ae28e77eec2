#pragma once
// The interface fonts: the first readable regular face as "ui", a bold family behind it,
// and a monospace face for read-outs.
#include <string>
#include <vector>

struct ImFont;

namespace orvane::ui {

// Regular and bold candidates, in the order they are tried.
std::vector<std::string> regular_font_candidates();
std::vector<std::string> bold_font_candidates();

// Loads the fonts into the current GUI context's atlas: Vietnamese, every Latin, Greek and
// Cyrillic block, punctuation and symbols, as far as the face has them (the toolkit's
// built-in font holds only ASCII and Latin-1, so it serves only when no face reads).
// Returns the regular face's file, empty when only the built-in font is in use.
std::string install_interface_fonts();
// The bold face with the regular face behind it for the characters it lacks, or the
// regular one when no bold face was read.
ImFont* bold_font();
// The monospace face of read-outs (digits line up), or the regular one when none was read.
ImFont* monospace_font();
// Monospace candidates, in the order they are tried.
std::vector<std::string> monospace_font_candidates();

}  // namespace orvane::ui
