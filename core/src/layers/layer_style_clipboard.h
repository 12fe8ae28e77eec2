#pragma once
// The layer-style clipboard: Copy Layer Style keeps one style, Paste Layer Style reads
// it back, in any open document. One slot per thread (every user runs on the GUI
// thread, so in practice one for the program); it starts empty and is never saved.
#include <optional>

#include "model/layer_style.h"

namespace orvane {

// Keeps the style, dropping what the clipboard held.
void set_style_clipboard(LayerStyle style);
// A copy of the held style (the clipboard keeps it), none when it is empty.
std::optional<LayerStyle> get_style_clipboard();
// Whether the clipboard holds a style.
bool style_clipboard_has_style();
// Empties the clipboard (a test's fresh start).
void clear_style_clipboard();

}  // namespace orvane
