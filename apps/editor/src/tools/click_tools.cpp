// A click on the canvas that was no drag: the one-shot tools and the click forms of the
// others, tested in order; a tool without a click rule says it is not available yet.
#include <array>
#include <string_view>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "tools/move_tool.h"
#include "tools/paint_strokes.h"
#include "tools/tool_commits.h"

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

}  // namespace

void handle_fill_retouch_tools(App& app, const std::string& tool, ViewPoint at, ModifierFlags mods) {
    const bool alt = (mods & kModAlt) != 0;
    if (tool == "move") {
        if (DocView* view = app.active_view()) pick_layer_for_move(app, *view, at, mods);
        return;
    }
    if ((tool == "heal" || tool == "clone_stamp") && alt) return set_clone_source(app, at);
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
