/*
 * Turns canvas pointer responses into edits of the view's measured line and count marks, and draws
 * both over the canvas. Input is converted from screen points to document coordinates before it is
 * stored, and the draw functions convert back, so line and marks stay on the same image spot when
 * the view zooms or scrolls. A ruler drag spans several frames: the end that stays put is kept in
 * the app's tool input from drag start to drag stop, while the line itself lives in the view.
 */
#include "tools/measure_tools.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/app.h"
#include "canvas/view_geometry.h"
#include "tools/canvas_overlays.h"
#include "tools/tool_cursor.h"

namespace orvane {

namespace {

// Pick reach of the line's ends and of the marks, in screen points.
constexpr float kReachPoints = 8.f;
constexpr ImU32 kBlack = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kCountBlue = IM_COL32(0, 160, 255, 255);
constexpr float kCrossArm = 5.f, kMarkRadius = 3.f, kCountLabelSize = 12.f;

// Dividing by the zoom keeps the reach constant on screen: at zoom 2 with one pixel per point it
// is 4 document pixels, at zoom 0.5 it is 16. The floor of 0.001 prevents a division by zero.
float reach_in_document(const DocView& v) { return kReachPoints / std::max(v.zoom / v.pixels_per_point, 0.001f); }

float distance(ViewPoint a, ViewPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

void ruler_input(App& app, DocView& v, const CanvasRect& canvas, const CanvasResponse& r) {
    const std::optional<ViewPoint> screen = r.interact_pos ? r.interact_pos : r.hover_pos;
    if (!screen) return;
    const ViewPoint p = view_screen_point_to_document(v, canvas.min, *screen);
    std::optional<ViewPoint>& fixed = app.tool_input.measure_start;
    if (r.drag_started) {
        // The ends are tested against where the button went down, since the pointer may have moved
        // on by the time the drag is reported.
        const ViewPoint q = r.press_origin ? view_screen_point_to_document(v, canvas.min, *r.press_origin) : p;
        const float reach = reach_in_document(v);
        // An end within reach is dragged on, the other end staying; else a new line.
        if (v.measure && distance(q, (*v.measure)[1]) <= reach) fixed = (*v.measure)[0];
        else if (v.measure && distance(q, (*v.measure)[0]) <= reach) fixed = (*v.measure)[1];
        else fixed = q;
    }
    // The fixed end is stored first, so dragging the first end of a line A-B stores B, then the
    // pointer: the two ends swap places.
    if (r.dragged && fixed) v.measure = std::array<ViewPoint, 2>{*fixed, p};
    if (r.drag_stopped) fixed.reset();
}

void count_input(DocView& v, const CanvasRect& canvas, const CanvasResponse& r) {
    if (!r.clicked || !r.interact_pos) return;
    const ViewPoint p = view_screen_point_to_document(v, canvas.min, *r.interact_pos);
    if (!r.alt) return v.count.push_back(p);
    // Erasing shifts the later marks down, and labels come from the index, so removing mark 2 of 3
    // turns mark 3 into 2.
    if (const std::optional<size_t> hit = count_mark_to_remove(v, p, reach_in_document(v)))
        v.count.erase(v.count.begin() + std::ptrdiff_t(*hit));
}

void draw_cross_line(ImDrawList& dl, ImVec2 a, ImVec2 b, ImU32 colour, float width) {
    dl.AddLine(a, b, colour, width);
    for (const ImVec2 e : {a, b}) {
        dl.AddLine(ImVec2(e.x - kCrossArm, e.y), ImVec2(e.x + kCrossArm, e.y), colour, width);
        dl.AddLine(ImVec2(e.x, e.y - kCrossArm), ImVec2(e.x, e.y + kCrossArm), colour, width);
    }
}

}  // namespace

std::optional<size_t> count_mark_to_remove(const DocView& v, ViewPoint p, float reach) {
    // Walks from the newest mark back, so the latest wins where marks overlap; an empty list skips
    // the loop.
    for (size_t i = v.count.size(); i-- > 0;)
        if (distance(v.count[i], p) <= reach) return i;
    return std::nullopt;
}

void measure_tool_input(App& app, const CanvasRect& canvas, const CanvasResponse& r, const std::string& tool) {
    if (r.hovered) show_tool_cursor(app, tool_cursor_kind(tool, false));
    DocView* view = app.active_view();
    if (!view || !view->session) return;
    if (tool == "ruler") return ruler_input(app, *view, canvas, r);
    count_input(*view, canvas, r);
}

void draw_ruler_line(const DocView& v, ImDrawList& dl, const CanvasRect& canvas) {
    if (!v.measure) return;
    const ViewPoint a = overlay_point_on_screen(v, canvas, (*v.measure)[0]);
    const ViewPoint b = overlay_point_on_screen(v, canvas, (*v.measure)[1]);
    // The wide black pass must come first: the thin white one on top leaves a dark rim that shows
    // on light images.
    draw_cross_line(dl, ImVec2(a.x, a.y), ImVec2(b.x, b.y), kBlack, 3.f);
    draw_cross_line(dl, ImVec2(a.x, a.y), ImVec2(b.x, b.y), kWhite, 1.f);
}

void draw_count_marks(const DocView& v, ImDrawList& dl, const CanvasRect& canvas) {
    for (size_t i = 0; i < v.count.size(); ++i) {
        const ViewPoint s = overlay_point_on_screen(v, canvas, v.count[i]);
        const ImVec2 p(s.x, s.y);
        dl.AddCircleFilled(p, kMarkRadius, kCountBlue);
        dl.AddCircle(p, kMarkRadius, kWhite, 0, 1.f);
        // Anchored at the bottom left: the text's top sits one line height higher.
        const std::string label = std::to_string(i + 1);
        dl.AddText(ImGui::GetFont(), kCountLabelSize, ImVec2(p.x + 6.f, p.y - 4.f - kCountLabelSize), kBlack, label.c_str());
        dl.AddText(ImGui::GetFont(), kCountLabelSize, ImVec2(p.x + 5.f, p.y - 5.f - kCountLabelSize), kCountBlue,
                   label.c_str());
    }
}

}  // namespace orvane
