#pragma once
// The sub-rows under a styled layer's row: an "Effects" header and one row per effect
// instance, 20 px each, with an eye. A click on an eye queues
// "layers.effect.visible.<layer>.<0|1>" (the whole style) or the same with ".<n>", the
// n-th instance in the style's list, so the switch is one history step. A double click
// on an effect queues "layers.effect.edit.<layer>.<n>" (Layer Style on its page); a drag
// on the header or an effect starts the effect drag the tab drops on another row.
#include "panels/layer_rows.h"

namespace orvane {

class App;

// Draws the rows from the cursor down, as wide as the list, and leaves the cursor under them.
void draw_effect_rows(App& app, const LayerRow& row);

}  // namespace orvane
