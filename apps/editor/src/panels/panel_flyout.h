#pragma once
// The flyout of a strip panel: its own window with a title bar and a close button,
// hanging left of (x, y).
#include <cstdint>

namespace orvane {
class App;
}

namespace orvane::ui {

// Draws strip_panels()[kind] (nothing for a kind past the list); the close button
// clears app.layout.flyout.
void draw_panel_flyout(App& app, float x, float y, uint8_t kind);

}  // namespace orvane::ui
