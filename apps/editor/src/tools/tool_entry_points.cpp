#include "tools/tool_entry_points.h"

#include "app/app.h"

#include <cmath>
#include <limits>
#include <utility>

#include "canvas/view_geometry.h"
#include "commands/type_layers.h"
#include "tools/tool_cursor.h"
#include "tools/tool_session.h"

namespace orvane {

bool type_edit_open(const App& app) { return app.type.open(); }

namespace {

// Nearest whole pixel, halves away from zero; NaN as 0, saturated at the 32-bit range.
int32_t round_to_pixel(float v) {
    if (std::isnan(v)) return 0;
    const double r = std::round(double(v));
    if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

}  // namespace

// A release ends the edit in progress, else starts one: a box for a drag of at least 10
// points each way, else the type layer under the pointer (not for the mask tools), else
// point text at the pointer.
void type_tool_input(App& app, const CanvasRect& canvas, const CanvasResponse& r, const std::string& tool) {
    if (r.hovered) show_tool_cursor(app, CursorKind::system(SystemCursor::Text));
    DocView* view = app.active_view();
    if (!view) return;
    if (r.drag_started && r.press_origin)
        app.type.box_start = view_screen_point_to_document(*view, canvas.min, *r.press_origin);
    if (!r.drag_stopped && !r.clicked) return;
    const std::optional<ViewPoint> start = std::exchange(app.type.box_start, std::nullopt);
    if (app.type.open()) return commit_type_edit(app);
    if (!r.interact_pos) return;
    ViewPoint p = view_screen_point_to_document(*view, canvas.min, *r.interact_pos);
    const float s = view->zoom / view->pixels_per_point;
    if (r.drag_stopped && start) {
        if (std::isnan(p.x)) p.x = start->x;
        if (std::isnan(p.y)) p.y = start->y;
        const float w = std::fabs(p.x - start->x), h = std::fabs(p.y - start->y);
        if (w * s >= 10.f && h * s >= 10.f)
            return begin_new_type_edit(app, std::min(p.x, start->x), std::min(p.y, start->y), std::array{w, h});
    }
    if (tool.rfind("type_mask", 0) == 0) return begin_new_type_edit(app, p.x, p.y, std::nullopt);
    EditSession* session = edit_session_of(*view);
    const std::optional<LayerId> hit =
        session ? type_layer_at_point(session->document, round_to_pixel(p.x), round_to_pixel(p.y)) : std::nullopt;
    if (!hit) return begin_new_type_edit(app, p.x, p.y, std::nullopt);
    begin_existing_type_edit(app, *hit);
}

}  // namespace orvane
