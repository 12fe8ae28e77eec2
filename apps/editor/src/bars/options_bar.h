#pragma once
// The options bar's row: the home button, the divider, the active tool's button with
// its reset menu, then a running transform's or Liquify's row, or the controls the
// active tool's id chooses.
#include "app/app.h"

namespace orvane {

// Draws the row into the current window, whose left edge is the strip's inner margin.
void draw_options_bar(App& app);

}  // namespace orvane
