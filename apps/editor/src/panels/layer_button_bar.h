#pragma once
// The bar under the Layers rows: link, effects, mask, fill or adjustment, group, new and
// delete, laid out from the right. Every button queues a command id (or opens a menu of
// them); nothing here edits the document.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "panels/command_menu.h"

namespace orvane {

class App;

// The bar's frame: 3 px above and below its 20-px buttons, 8 px at the sides.
inline constexpr float kButtonBarHeight = 26.f, kButtonBarMargin = 8.f;

// The menus of the "adjust" and "fx" buttons.
std::span<const CommandMenuEntry> fill_adjustment_menu_entries();
std::span<const CommandMenuEntry> layer_style_menu_entries();

// What a click on a bar button queues: `targets` is the session's target layer count,
// `has_selection` whether the document has a selection. None for the menu buttons and
// for "link" with fewer than two targets.
std::optional<std::string> layer_bar_command(std::string_view icon, size_t targets, bool has_selection);

// The "adjust" or "fx" button and its popup; the id chosen this frame, if any.
std::optional<std::string> layer_bar_menu_button(const App& app, std::string_view icon, const std::string& tooltip);

// Draws the bar across [x0, x1] from the cursor down and queues the clicked button's id.
void draw_layers_button_bar(App& app, size_t view_index, float x0, float x1);

}  // namespace orvane
