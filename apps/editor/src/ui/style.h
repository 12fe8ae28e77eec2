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

// Call after the interface fonts are installed: the frames are laid out around the body face.
void apply_interface_style();
// The same on a given style record, its frames laid out around text `text_height` px tall.
void fill_interface_style(ImGuiStyle& style, float text_height);
// The vertical frame padding that keeps a frame around text of that height at least 20 px
// tall and the text at least 2 px from its edges.
float frame_padding_y(float text_height);

}  // namespace orvane::ui
