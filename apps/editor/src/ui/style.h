#pragma once
// The interface's one look: dark, whatever the system theme; its number fields typed
// into after one click.
#include <cstdint>

struct ImGuiStyle;

namespace orvane::ui {

// An opaque sRGB colour written as 0xRRGGBB, in the toolkit's colour form.
struct Rgb {
    uint32_t hex;
};

void apply_interface_style();
// The same on a given style record (for tests).
void fill_interface_style(ImGuiStyle& style);

}  // namespace orvane::ui
