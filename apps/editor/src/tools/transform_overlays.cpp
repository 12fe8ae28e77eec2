/*
 * Draws the marks of a running free transform or warp from the session's document-space points.
 * Every point goes through on_screen first, so line widths and handle sizes stay in screen units
 * at any zoom. Within each drawing the order is back to front, ending with the handle squares so
 * that no line crosses them.
 */
#include "tools/transform_overlays.h"

#include <imgui.h>

#include <vector>

#include "canvas/view_geometry.h"
#include "tools/canvas_overlays.h"
#include "tools/free_transform_session.h"
#include "tools/handle_squares.h"
#include "tools/warp_preview.h"
#include "tools/warp_session.h"
#include "ui/icon_points.h"
#include "ui/colours.h"
#include "ui/exact_line.h"

namespace orvane {

namespace {

constexpr ImU32 kBoxBlue = IM_COL32(0x3D, 0x87, 0xF5, 255);
// The box's blue at 60% alpha: 81 premultiplied by 153 is 81 * 255 / 153 = 135, the 0x87 of
// kBoxBlue.
constexpr ImU32 kGuideBlue = ui::straight_from_premultiplied(37, 81, 147, 153);
constexpr ImU32 kMeshDark = IM_COL32(0x28, 0x28, 0x28, 255);
constexpr ImU32 kMeshLight = ui::straight_from_premultiplied(244, 244, 244, 230);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);

ImVec2 on_screen(const DocView& v, const CanvasRect& canvas, ViewPoint p) {
    const ViewPoint s = overlay_point_on_screen(v, canvas, p);
    return ImVec2(s.x, s.y);
}

ViewPoint lerp(ViewPoint a, ViewPoint b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The quad's corners run around its outline, so the edge 0-1 faces 3-2 and 0-3 faces 1-2. Guides
// join equal fractions of facing edges, both walked in the same direction; reversing one of them
// would make the two guides cross.
void draw_box(const FreeTransformSession& s, bool guides, const DocView& v, ImDrawList& dl, const CanvasRect& canvas) {
    const TransformQuad& q = s.quad;
    std::vector<ImVec2> outline;
    for (ViewPoint p : q) outline.push_back(on_screen(v, canvas, p));
    dl.AddPolyline(outline.data(), 4, kBoxBlue, ImDrawFlags_Closed, 1.5f);
    if (guides)
        for (float t : {1.f / 3.f, 2.f / 3.f}) {
            ui::add_exact_line(dl, on_screen(v, canvas, lerp(q[0], q[1], t)), on_screen(v, canvas, lerp(q[3], q[2], t)),
                               kGuideBlue, 1.f);
            ui::add_exact_line(dl, on_screen(v, canvas, lerp(q[0], q[3], t)), on_screen(v, canvas, lerp(q[1], q[2], t)),
                               kGuideBlue, 1.f);
        }
    if (s.mode == TransformMode::Free) {
        ui::add_exact_line(dl, outline[0], outline[2], kBoxBlue, 1.f);
        ui::add_exact_line(dl, outline[1], outline[3], kBoxBlue, 1.f);
    }
    for (const TransformHandlePoint& h : transform_handle_points(q)) {
        draw_handle_square(dl, on_screen(v, canvas, h.at), 5.f, kWhite, kBoxBlue, 1.5f, HandleEdge::Inside);
    }
}

void draw_mesh(const WarpSession& s, const DocView& v, ImDrawList& dl, const CanvasRect& canvas) {
    draw_warp_preview(s, v, dl, canvas);
    const auto surface = [&](float u, float w) { return on_screen(v, canvas, eval_warp_patch(s.mesh, u, w)); };
    for (int i = 0; i < 4; ++i) {
        // Gives 0, 1/3, 2/3 and 1, so the first and last lines are the borders of the patch.
        const float e = float(i) / 3.f;
        const std::vector<ImVec2> row = ui::warp_mesh_line_points(surface, e, true, 0, 24);
        const std::vector<ImVec2> column = ui::warp_mesh_line_points(surface, e, false, 0, 24);
        // Light goes over dark along the same points, and its alpha of 230 lets a little of the
        // dark through.
        for (ImU32 colour : {kMeshDark, kMeshLight}) {
            dl.AddPolyline(row.data(), int(row.size()), colour, ImDrawFlags_None, 1.f);
            dl.AddPolyline(column.data(), int(column.size()), colour, ImDrawFlags_None, 1.f);
        }
    }
    // The Bézier handles: each corner point to its two neighbours.
    constexpr int kHandleLines[8][2] = {{0, 1}, {0, 4}, {3, 2}, {3, 7}, {12, 13}, {12, 8}, {15, 14}, {15, 11}};
    // The 16 mesh points are numbered four to a row, so a corner's neighbours lie 1 and 4 indices
    // away: corner 15 has 14 and 11.
    for (const auto& l : kHandleLines)
        ui::add_exact_line(dl, on_screen(v, canvas, s.mesh[size_t(l[0])]), on_screen(v, canvas, s.mesh[size_t(l[1])]),
                           kMeshLight, 1.f);
    for (ViewPoint p : s.mesh) draw_handle_square(dl, on_screen(v, canvas, p), 3.5f, kWhite, kMeshDark, 1.f, HandleEdge::Centred);
}

}  // namespace

void draw_transform_overlays(const App& app, const DocView& view, ImDrawList& dl, const CanvasRect& canvas) {
    if (app.free_transform) draw_box(*app.free_transform, app.tools.transform_guides, view, dl, canvas);
    if (app.warp_session) draw_mesh(*app.warp_session, view, dl, canvas);
}

}  // namespace orvane
