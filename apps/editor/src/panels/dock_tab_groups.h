#pragma once
// The dock right of the canvas: the colour, properties and layers groups top down, each
// a tab strip over the body of its active tab.
namespace orvane {
class App;
}

namespace orvane::ui {

// Draws into the column's window, which the workspace places and ends.
void draw_dock_tab_groups(App& app);

}  // namespace orvane::ui
