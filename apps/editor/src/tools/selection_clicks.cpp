/*
 * Carries out single clicks of the selection tools, with the modifier keys choosing how each one
 * meets the existing selection.
 */
#include "tools/selection_clicks.h"

#include "app/app.h"
#include "selection/mask_shapes.h"
#include "selection/select_with_mode.h"
#include "tools/selection_commits.h"

namespace orvane {

Status single_line_marquee_click(EditSession& session, ClickPixel at, bool column, ModifierFlags mods) {
    const int32_t w = int32_t(session.document.width), h = int32_t(session.document.height);
    const Rect line = column ? Rect{at.x, 0, 1, h} : Rect{0, at.y, w, 1};
    return select_with_mode(session, mask_from_rect(line), selection_mode_from(mods));
}

// False tells the caller that nothing was deselected; a failure to clear the selection is returned
// as an error.
Result<bool> deselect_click(EditSession& session, ModifierFlags mods) {
    if (mods & (kModShift | kModAlt)) return false;
    ORVANE_TRY(session.set_selection(std::nullopt));
    return true;
}

void quick_select_click(App& app, ClickPixel at, ModifierFlags mods) {
    // A held modifier overrides the option: Shift alone adds even in mode 2, and Alt subtracts
    // even with Shift.
    const bool subtract = (mods & (kModShift | kModAlt)) ? (mods & kModAlt) != 0 : app.tool_options.quick_select_mode == 2;
    run_quick_selection_step(app, at.x, at.y, subtract, true);
}

}  // namespace orvane
