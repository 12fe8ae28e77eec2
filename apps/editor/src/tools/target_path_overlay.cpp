/*
 * Paints the active path and its editing marks over the canvas in screen space, reading the pen
 * state without changing it. Nothing is drawn unless the overlay flag is on, a path tool is active
 * and the active path index is valid. Each sub-path is drawn as its line, then its anchors with
 * any visible handles, and the freehand stroke comes last. Document points are mapped through the
 * view on each call, so the marks follow it.
 */
#include "tools/target_path_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "canvas/point_mapping.h"
#include "tools/handle_squares.h"
#include "tools/pen_geometry.h"
#include "ui/exact_line.h"

namespace orvane {

namespace {

constexpr ImU32 kBlue = IM_COL32(31, 153, 255, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr float kHandleDot = 3.f, kAnchorHalf = 3.f;

constexpr std::array<std::string_view, 8> kPathTools = {"pen",         "add_anchor",    "path_select",
                                                        "freeform_pen", "curvature_pen", "direct_select",
                                                        "delete_anchor", "convert_point"};

}  // namespace

void draw_target_path(const App& app, const DocView& v, ImDrawList& dl, const CanvasRect& canvas) {
    if (!app.canvas.flags.show_target_path) return;
    if (std::find(kPathTools.begin(), kPathTools.end(), app.tools.tool) == kPathTools.end()) return;
    const Document* doc = v.session ? v.session->document() : nullptr;
    // The pen's own edited paths win over the document's while they exist, so an edit shows before
    // the document holds it. Without either there is nothing to draw.
    const std::vector<VecPath>* paths = app.pen.edit_paths ? &*app.pen.edit_paths : doc ? &doc->paths : nullptr;
    if (!paths || v.active_path >= paths->size()) return;
    const auto snapped = [&](Point2f p) { return doc_to_screen_snapped(v, canvas.min, p.x, p.y); };
    // Lines, anchors and handles sit on pixel centres on a level view, exactly where turned.
    const auto& point = snapped;
    const std::vector<SubPath>& subs = (*paths)[v.active_path].subpaths;
    for (size_t k = 0; k < subs.size(); ++k) {
        const SubPath& sub = subs[k];
        // The mapping is handed to the flattening, so the resulting points are already on screen
        // and go to the draw list unchanged.
        const std::vector<Point2f> line = flatten_subpath_points(sub, snapped);
        if (line.size() >= 2) {
            std::vector<ImVec2> pts;
            for (Point2f p : line) pts.emplace_back(p.x, p.y);
            dl.AddPolyline(pts.data(), int(pts.size()), kBlue, sub.closed ? ImDrawFlags_Closed : ImDrawFlags_None, 1.f);
        }
        for (size_t j = 0; j < sub.anchors.size(); ++j) {
            const Anchor& a = sub.anchors[j];
            const bool selected = app.pen.selected && *app.pen.selected == std::pair{k, j};
            // The last anchor of the sub-path the pen is working on shows its handles even when it
            // is not selected.
            const bool drawing_end = app.pen.sub == k && j + 1 == sub.anchors.size();
            const ViewPoint at = point(a.p);
            if (selected || drawing_end)
                for (const Point2f h : {a.i, a.o}) {
                    // A handle lying exactly on its anchor is a corner's unused one; drawing it
                    // would put a dot under the square.
                    if (h.x == a.p.x && h.y == a.p.y) continue;
                    const ViewPoint hs = point(h);
                    // Both ends already sit on pixel centres: the line goes exactly through them.
                    ui::add_exact_line(dl, ImVec2(at.x, at.y), ImVec2(hs.x, hs.y), kBlue, 1.f);
                    dl.AddCircleFilled(ImVec2(hs.x, hs.y), kHandleDot, kBlue);
                }
            const bool filled = selected || app.tools.tool == "path_select";
            // Drawn after the handle lines so that the square covers the ends that meet at the
            // anchor. With path_select every anchor is filled, whichever one is selected.
            draw_handle_square(dl, ImVec2(at.x, at.y), kAnchorHalf, filled ? kBlue : kWhite, kBlue, 1.f, HandleEdge::Inside);
        }
    }
    // The stroke is kept in document coordinates and converted here; a single point makes no line.
    // It is left open, unlike a closed sub-path.
    if (app.pen.freeform_points.size() >= 2) {
        std::vector<ViewPoint> doc_points(app.pen.freeform_points.begin(), app.pen.freeform_points.end());
        std::vector<ViewPoint> screen;
        extend_screen_points_from_doc(doc_points, v, canvas.min, screen);
        std::vector<ImVec2> pts;
        for (ViewPoint p : screen) pts.emplace_back(p.x, p.y);
        dl.AddPolyline(pts.data(), int(pts.size()), kBlue, ImDrawFlags_None, 1.f);
    }
}

}  // namespace orvane
