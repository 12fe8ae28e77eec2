// A click on the canvas that was no drag: the one-shot tools and the click forms of the
// others, tested in order; a tool without a click rule says it is not available yet.
#include <array>
#include <optional>
#include <string_view>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "tools/fill_clicks.h"
#include "tools/move_tool.h"
#include "tools/paint_strokes.h"
#include "tools/repair_clicks.h"
#include "tools/retouch_drag_commits.h"
#include "tools/selection_clicks.h"
#include "tools/tool_commits.h"
#include "tools/tool_session.h"
#include "tools/zoom_click.h"

namespace orvane {

namespace {

// Tools whose click does nothing.
constexpr std::array<std::string_view, 18> kNoClickTools = {
    "move",     "hand",    "crop",      "line",      "patch",        "frame",          "slice",
    "ellipse",  "polygon", "gradient",  "artboard",  "triangle",     "rectangle",      "custom_shape",
    "slice_select", "lasso_magnetic", "content_aware_move", "object_select"};

bool clicks_do_nothing(const std::string& tool) {
    for (std::string_view t : kNoClickTools)
        if (t == tool) return true;
    return false;
}

// The clicks of the one-shot fill, selection and repair tools, in the handler's order;
// none when the tool has no such rule. The view is marked changed after the rules that
// may change pixels (and after a deselect) unless they failed; a failure is queued.
std::optional<Status> run_one_shot_click(App& app, DocView& view, const std::string& tool, ViewPoint at,
                                         ModifierFlags mods) {
    EditSession* session = edit_session_of(view);
    const ClickPixel px = click_pixel(at);
    if (tool == "remove" || (tool == "spot_heal" && app.tool_input.spot_heal_type != 1)) {
        const ViewPoint one[] = {at};
        return session ? heal_by_content(app, one, tool == "remove") : Status{};
    }
    if (!session) return std::nullopt;
    if (tool == "red_eye") return red_eye_click(app, *session, px);
    if (tool == "magic_wand") return magic_wand_click(app, view, *session, px, mods);
    if (tool == "paint_bucket") return paint_bucket_click(app, view, *session, px);
    if (tool == "magic_eraser") return magic_eraser_click(app, view, *session, px);
    return std::nullopt;
}

// The clicks that change no pixel: the eyedropper, the row and column marquees, the
// deselect and the quick selection. True when the tool has such a rule.
bool run_selection_click(App& app, DocView& view, const std::string& tool, ViewPoint at, ModifierFlags mods) {
    const bool listed = tool == "eyedropper" || tool == "marquee_row" || tool == "marquee_column" ||
                        tool == "marquee_rect" || tool == "marquee_ellipse" || tool == "lasso" ||
                        tool == "quick_select";
    if (!listed) return false;
    EditSession* session = edit_session_of(view);
    if (!session) return true;
    const ClickPixel px = click_pixel(at);
    if (tool == "eyedropper") {
        eyedropper_click(app, *session, px, mods);
    } else if (tool == "marquee_row" || tool == "marquee_column") {
        // Only the selection changed: the marching ants are rebuilt from it.
        if (Status s = single_line_marquee_click(*session, px, tool == "marquee_column", mods); !s.ok())
            app.queue_message(s.error().user_message());
    } else if (tool == "quick_select") {
        quick_select_click(app, px, mods);
    } else {
        Result<bool> cleared = deselect_click(*session, mods);
        if (!cleared.ok()) app.queue_message(cleared.error().user_message());
        else if (*cleared) view.mark_changed();
    }
    return true;
}

}  // namespace

void handle_fill_retouch_tools(App& app, const std::string& tool, ViewPoint at, ModifierFlags mods) {
    const bool alt = (mods & kModAlt) != 0;
    if (tool == "move") {
        if (DocView* view = app.active_view()) pick_layer_for_move(app, *view, at, mods);
        return;
    }
    if (tool == "zoom") {
        if (DocView* view = app.active_view()) zoom_click(*view, at, alt);
        return;
    }
    if ((tool == "heal" || tool == "clone_stamp") && alt) return set_clone_source(app, at);
    if (DocView* view = app.active_view()) {
        // The listed tools are distinct, so the two groups keep the handler's order.
        if (std::optional<Status> done = run_one_shot_click(app, *view, tool, at, mods)) {
            if (!done->ok()) return app.queue_message(done->error().user_message());
            if (DocView* still = app.active_view()) still->mark_changed();
            return;
        }
        if (run_selection_click(app, *view, tool, at, mods)) return;
    }
    if (paints_through_brush_engine(tool, app.tool_input.spot_heal_type)) {
        // One dab: the stroke begun and finished at once.
        if (auto refused = begin_paint_stroke(app, tool, at)) return app.queue_message(*refused);
        if (Status s = finish_paint_stroke(app); !s.ok()) app.queue_message(s.error().user_message());
        return;
    }
    if (clicks_do_nothing(tool)) return;
    app.messages.status = translate("This tool is not available in Orvane for Windows yet.");
}

}  // namespace orvane
