/*
 * Turns a finished rectangle drag into one document edit. The drag's own tool name picks the edit,
 * whatever tool is active by then. The checks run in the order session, slice lock, size, and each
 * of them leaves with a default Status.
 */
#include "tools/tool_rect_commits.h"

#include <algorithm>
#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "commands/artboard_commands.h"
#include "commands/frames.h"
#include "selection/select_subject.h"
#include "tools/drag_rectangle.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

// Slices are guide lines: the rectangle's four edges are added where no equal guide is.
Status add_slice(App& app, EditSession& session, const Rect& r) {
    std::vector<Guide> guides = session.document.guides;
    // Far edges are summed in 64 bits so that x + width cannot overflow; x = 10 with width 30
    // gives guides at 10 and 40.
    const Guide edges[] = {{true, float(r.x)},
                           {true, float(int64_t(r.x) + r.width)},
                           {false, float(r.y)},
                           {false, float(int64_t(r.y) + r.height)}};
    for (const Guide& g : edges)
        if (std::find(guides.begin(), guides.end(), g) == guides.end()) guides.push_back(g);
    app.canvas.flags.show_slices = true;
    return session.set_guides(std::move(guides), "New Slice");
}

}  // namespace

Status commit_tool_rect_drag(App& app, const drag::ToolRect& drag, ViewPoint end, ModifierFlags mods) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return {};
    const Rect r = drag_rectangle(drag.start, end, (mods & kModShift) != 0, (mods & kModAlt) != 0);
    // Tested before the size, so even a click-sized slice drag reports the lock.
    if (drag.tool == "slice" && app.run.settings.view.lock_slices) {
        app.messages.status = translate("Slices are locked (View > Lock Slices)");
        return {};
    }
    if (r.width < 2 || r.height < 2) return {};
    // The modifiers count twice here: they shaped the rectangle and now also choose how it
    // combines with the selection.
    if (drag.tool == "object_select") return combine_subject_selection(*session, r, selection_mode_from(mods));
    if (drag.tool == "artboard") {
        Result<LayerId> made = new_artboard(*session, r, std::nullopt);
        ORVANE_TRY(made);
        return {};
    }
    if (drag.tool == "frame") {
        Result<LayerId> made = create_frame_layer(*session, r, app.tool_options.elliptical_frame);
        ORVANE_TRY(made);
        return {};
    }
    if (drag.tool == "slice") return add_slice(app, *session, r);
    return {};
}

}  // namespace orvane
