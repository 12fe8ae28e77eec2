/*
 * Finishes the retouch drags by passing their geometry to the paint operations on the active
 * view's session. Moves become a whole-pixel offset, while strokes stay a list of points. Without
 * a session, they return an empty status and change nothing.
 */
#include "tools/retouch_drag_commits.h"

#include <cmath>

#include "app/app.h"
#include "base/numeric.h"
#include "paint/content_aware_fill.h"
#include "paint/content_aware_move.h"
#include "paint/patch_tool.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

EditSession* active_edit_session(App& app) {
    DocView* view = app.active_view();
    return view ? edit_session_of(*view) : nullptr;
}

}  // namespace

Status commit_selected_pixels_move(App& app, const drag::MoveSelectedPixels& drag, ViewPoint end) {
    EditSession* session = active_edit_session(app);
    if (!session) return {};
    // The difference is rounded, not each end: 10.4 to 14.6 moves 4 pixels, where rounding the
    // ends first would give 5.
    const int32_t dx = round_to_i32(double(end.x) - double(drag.start.x));
    const int32_t dy = round_to_i32(double(end.y) - double(drag.start.y));
    if (dx == 0 && dy == 0) return {};
    return drag.content_aware ? content_aware_move(*session, dx, dy) : patch_tool(*session, dx, dy);
}

// `drag` is a copy, so adding the release point leaves the caller's stroke as it was.
Status commit_heal_stroke(App& app, drag::HealStroke drag, ViewPoint end) {
    drag.points.push_back(end);
    return heal_by_content(app, drag.points, drag.remove);
}

Status heal_by_content(App& app, std::span<const ViewPoint> points, bool remove) {
    EditSession* session = active_edit_session(app);
    if (!session) return {};
    return fill_stroke_content_aware(*session, points, app.tool_options.brush[0] * 0.5f,
                                     remove ? "Remove Tool" : "Spot Healing Brush", 0);
}

}  // namespace orvane
