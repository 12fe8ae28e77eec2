#pragma once
// One 20-px sub-row of the Layers list (the smart-filter and effect sections): the hover
// fill, an eye box centred on the item position, and the text after it, dimmed when the
// item or its section is off.
#include <imgui.h>

#include <string>

namespace orvane {

struct SubRowResponse {
    bool clicked = false;         // a release without a drag, anywhere on the row
    bool eye_clicked = false;     // a click that began in the eye box
    bool double_clicked = false;  // a double click outside the eye box
    bool right_clicked = false;
    bool drag_started = false;    // the primary button pressed on the row moved past the threshold
    ImVec2 pointer;               // where the last click began
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f, cy = 0.f;
    float item_x = 0.f;           // the eye's centre
};

// Draws the row as wide as the list at the cursor; `item_offset` is the eye's centre
// from the list's left edge, `text_shift` moves the text right past a picture before it.
SubRowResponse draw_layer_sub_row(const char* id, float item_offset, const std::string& text, bool section_on,
                                  bool item_on, float text_shift = 0.f);

}  // namespace orvane
