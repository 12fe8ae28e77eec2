#pragma once
// The panel column right of the canvas: each shown panel of column_panels() under its
// title bar.
namespace orvane {
class App;
}

namespace orvane::ui {

// Draws into the column's window, which the workspace places and ends.
void draw_panel_column(App& app);

}  // namespace orvane::ui
