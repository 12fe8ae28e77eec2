#pragma once
// The selection tools' clicks: the single-row and single-column marquees, the click that
// deselects, and the quick-selection click.
#include "base/result.h"
#include "tools/fill_clicks.h"

namespace orvane {

// A one-pixel row (or column) across the whole document meeting the selection by the
// modifiers' mode.
Status single_line_marquee_click(EditSession& session, ClickPixel at, bool column, ModifierFlags mods);

// A marquee or lasso click without Shift or Alt deselects ("Deselect"); true when it did.
Result<bool> deselect_click(EditSession& session, ModifierFlags mods);

// One quick-selection dab, recorded at once: Shift adds and Alt subtracts, otherwise the
// options bar's mode decides.
void quick_select_click(App& app, ClickPixel at, ModifierFlags mods);

}  // namespace orvane
