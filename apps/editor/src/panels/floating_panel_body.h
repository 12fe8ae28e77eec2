#pragma once
// The flyouts whose body scrolls in the flyout window under an 8-point margin (Brushes,
// Shapes, Actions, Tool Presets, Clone Source, Layer Comps, Notes, Measurement Log), and
// the body drawn for each. The other flyouts lay out their own bodies.
#include "settings/saved_records.h"

namespace orvane {

class App;

// Whether the flyout of `id` holds its body in the scrolling, framed area.
bool flyout_body_scrolls(PanelId id);

// The body of `id` in the current area: its panel's body for the eight above, the
// Measurement Log's for any other id.
void draw_floating_panel_body(PanelId id, App& app);

}  // namespace orvane
