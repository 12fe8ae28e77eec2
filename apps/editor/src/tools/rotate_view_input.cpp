/*
 * Turns pointer drags into a display angle stored on the view. A press records the pointer and the
 * current angle, and later frames add the turn about the document's centre on screen to that
 * recorded angle. Both drags and double-clicks set the angle through the same normalising setter.
 */
#include "tools/rotate_view_input.h"

#include <cmath>

#include "app/app.h"
#include "tools/tool_cursor.h"

namespace orvane {

// `fmod` keeps the sign and leaves less than a full turn, so one shift is enough: 270 becomes -90,
// and -180 becomes 180.
float normalised_view_angle(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a > 180.f) a -= 360.f;
    else if (a <= -180.f) a += 360.f;
    return std::round(a * 10.f) / 10.f;
}

void set_view_rotation(App& app, float degrees) {
    const float a = normalised_view_angle(degrees);
    if (app.tool_input.rotate_all_windows) {
        for (DocView& v : app.docs.documents) v.view_angle = a;
    } else if (DocView* v = app.active_view()) {
        v->view_angle = a;
    }
}

void rotate_view_input(App& app, ViewPoint origin, const CanvasResponse& r) {
    auto& drag = app.tool_input.rotate_drag;
    if (r.hovered) show_tool_cursor(app, tool_cursor_kind("rotate_view", r.alt));
    if (r.double_clicked) {
        set_view_rotation(app, 0.f);
        drag.active = false;
        return;
    }
    const DocView* v = app.active_view();
    if (!v) return;
    if (r.primary_pressed && r.press_origin) {
        drag = {true, *r.press_origin, v->view_angle};
        return;
    }
    if (!drag.active) return;
    if (const std::optional<ViewPoint> p = r.latest_pointer) {
        const float s = v->zoom / v->pixels_per_point;
        const ViewPoint c{origin.x + v->pan.x + float(v->doc_width()) * s * 0.5f,
                          origin.y + v->pan.y + float(v->doc_height()) * s * 0.5f};
        // The difference can jump by 360 when the pointer crosses the `atan2` seam; normalising
        // folds that away.
        float angle = drag.start_angle + (std::atan2(p->y - c.y, p->x - c.x) -
                                          std::atan2(drag.start.y - c.y, drag.start.x - c.x)) * 57.29578f;
        // Snaps the resulting angle, not the turn: start 10 plus turn 12 gives 22, which becomes
        // 15.
        if (r.shift) angle = std::round(angle / 15.f) * 15.f;
        set_view_rotation(app, angle);
    }
    if (r.primary_released) drag.active = false;
}

}  // namespace orvane
