#pragma once
// The brush preset picker: the options-bar button of the brush-tip tools and the popup
// it opens (tip shape, size, hardness, search, recent brushes, the preset list).
#include <string_view>

#include "app/app.h"

namespace orvane {

// The eleven tools whose options bar starts with the picker button.
bool tool_offers_brush_picker(std::string_view tool);

// The 44 × 22 button; while the picker is open it also places and draws the popup and
// closes it on a press outside or Escape.
void brush_preset_picker_button(App& app);

// The canvas's secondary click: the popup opens with its corner at the pointer.
void open_brush_picker_at(App& app, float x, float y);

}  // namespace orvane
