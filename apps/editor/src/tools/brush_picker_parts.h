#pragma once
// The pieces the brush picker's popup is drawn from, one file each: the body, the list
// rows and thumbnails, the menus and the two inline rows.
#include <imgui.h>

#include <optional>

#include "app/app.h"

namespace orvane {

// The popup's body, 300 wide (brush_picker_popup.cpp).
void draw_brush_picker_popup(App& app);

// The recent brushes row and the list's rows (brush_picker_rows.cpp).
void draw_recent_brushes_row(App& app);
void draw_brush_list(App& app);
// The preset's picture in the square from `min` to `max`: its library tip, else a disc.
void draw_brush_preset_thumbnail(App& app, ImDrawList& dl, const BrushPreset& preset, ImVec2 min, ImVec2 max);

// The gear and "+" buttons, one above the other at the top row's right end.
inline const ImVec2 kPickerColumnButton(24.f, 22.f);

// The gear and "+" column, the context menu of a row (the last item), the naming and
// delete rows with their settling (brush_picker_menus.cpp).
void draw_picker_menu_buttons(App& app);
void brush_preset_context_menu(App& app, const BrushPreset& preset);
void draw_brush_name_row(App& app);
void draw_delete_brush_row(App& app);

// The row operations, also for the tests.
void open_brush_name_row(App& app, std::optional<BrushPreset> renaming, std::string text);
// Settles the naming row: confirmed with a name that is not blank stores it.
void settle_brush_name_row(App& app, bool confirmed, bool cancelled);
void delete_brush_preset(App& app, const BrushPreset& preset);

}  // namespace orvane
