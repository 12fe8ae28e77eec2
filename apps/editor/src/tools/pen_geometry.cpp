/*
 * Measures sub-paths on the screen and decides which tool a pen press stands for. Segments are
 * sampled in document space and each sample is then mapped, so the reaches are compared in the
 * mapping's target space. Hit testing and the offer to add an anchor both work on these flattened
 * points. The choice of tool reads the paths held by the document, not the copy a drag is editing,
 * together with the drawing state in app.pen.
 */
#include "tools/pen_geometry.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "canvas/view_geometry.h"
#include "canvas/core_session.h"

namespace orvane {

namespace {

// The same count as kSamples in pen_tools.cpp, so the samples that offer a new anchor are the ones
// the press then searches.
constexpr int kSteps = 24;
constexpr float kOutlineReach = 5.f;
constexpr float kConvertReach = 9.f;
constexpr float kAnchorReach = 8.f;
constexpr float kAddReach = 10.f;

// Null without an active view, without a session, or when the session is of another type. The
// pointer leads into the document itself, so use it at once and do not keep it across a commit.
const std::vector<VecPath>* document_paths(const App& app) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    return core ? &core->session().document.paths : nullptr;
}

}  // namespace

float point_distance(Point2f a, Point2f b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

Point2f pen_screen_point(const DocView& view, ViewPoint origin, Point2f document) {
    return DocumentToScreen(view, origin)(document);
}

Point2f pen_document_point(const DocView& view, ViewPoint origin, ViewPoint screen) {
    return view_screen_point_to_document(view, origin, screen);
}

size_t segment_count(const SubPath& sub) {
    const size_t n = sub.anchors.size();
    // Without this test n - 1 would wrap round to a huge count. Three anchors make 2 segments when
    // open and 3 when closed, the last one running back to anchor 0.
    if (n == 0) return 0;
    return sub.closed ? n : n - 1;
}

Point2f segment_point(const SubPath& sub, size_t j, float t) {
    const size_t n = sub.anchors.size();
    const Anchor& a = sub.anchors[j % n];
    const Anchor& b = sub.anchors[(j + 1) % n];
    const float u = 1.f - t;
    // The weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    const float w0 = u * u * u, w1 = 3.f * u * u * t, w2 = 3.f * u * t * t, w3 = t * t * t;
    return {w0 * a.p.x + w1 * a.o.x + w2 * b.i.x + w3 * b.p.x, w0 * a.p.y + w1 * a.o.y + w2 * b.i.y + w3 * b.p.y};
}

std::vector<Point2f> flatten_subpath_points(const SubPath& sub, const ScreenMapping& map) {
    std::vector<Point2f> out;
    if (sub.anchors.empty()) return out;
    out.push_back(map(sub.anchors[0].p));
    for (size_t j = 0; j < segment_count(sub); ++j)
        for (int k = 1; k <= kSteps; ++k) out.push_back(map(segment_point(sub, j, float(k) / float(kSteps))));
    return out;
}

std::pair<bool, size_t> hit_test_sub_path(const std::vector<VecPath>& paths, size_t path_index, Point2f pointer,
                                          const ScreenMapping& map) {
    if (path_index >= paths.size()) return {false, 0};
    const auto& subs = paths[path_index].subpaths;
    for (size_t s = 0; s < subs.size(); ++s) {
        const std::vector<Point2f> pts = flatten_subpath_points(subs[s], map);
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            const Point2f a = pts[k], b = pts[k + 1];
            const float dx = b.x - a.x, dy = b.y - a.y;
            // Projects the pointer onto the piece and clamps to its ends. From (0,0) to (10,0)
            // with the pointer at (4,3), t is 40 / 100 = 0.4, the nearest point (4,0) and the
            // distance 3, a hit. The lower bound keeps a piece of no length from dividing by zero.
            const float t = std::clamp(((pointer.x - a.x) * dx + (pointer.y - a.y) * dy) / std::max(dx * dx + dy * dy, 0.000001f),
                                       0.f, 1.f);
            if (point_distance(pointer, {a.x + t * dx, a.y + t * dy}) <= kOutlineReach) return {true, s};
        }
        if (subs[s].closed && !pts.empty()) {
            bool inside = false;
            for (size_t k = 0; k < pts.size(); ++k) {
                const Point2f a = pts[k], b = pts[(k + 1) % pts.size()];
                // Even-odd test: each edge crossed to the right of the pointer flips the answer.
                // The first condition also rules out level edges, so b.y - a.y is not zero in the
                // division.
                if ((a.y > pointer.y) != (b.y > pointer.y) &&
                    pointer.x < a.x + (pointer.y - a.y) / (b.y - a.y) * (b.x - a.x))
                    inside = !inside;
            }
            if (inside) return {true, s};
        }
    }
    return {false, subs.size()};
}

std::string effective_pen_tool(const App& app, const std::string& tool, bool ctrl, bool alt, Point2f pointer,
                               const ScreenMapping& map) {
    if (tool != "pen" && tool != "freeform_pen" && tool != "curvature_pen") return tool;
    if (ctrl) return "direct_select";
    const DocView* view = app.active_view();
    const std::vector<VecPath>* paths = document_paths(app);
    if (!view || !paths || view->active_path >= paths->size()) return tool;
    const VecPath& path = (*paths)[view->active_path];
    if (alt)
        for (const SubPath& sub : path.subpaths)
            for (const Anchor& a : sub.anchors)
                if (point_distance(map(a.p), pointer) <= kConvertReach) return "convert_point";
    if (tool != "pen" || !app.pen.auto_add_delete) return tool;
    for (size_t s = 0; s < path.subpaths.size(); ++s) {
        const auto& anchors = path.subpaths[s].anchors;
        for (size_t k = 0; k < anchors.size(); ++k)
            if (point_distance(map(anchors[k].p), pointer) <= kAnchorReach) {
                const bool end = k == 0 || k + 1 == anchors.size();
                // The ends of the sub-path being drawn stay with the pen, so that a press on its
                // first anchor can close it. With 4 anchors, 0 and 3 act as pen while 1 and 2 are
                // deleted.
                return app.pen.sub && *app.pen.sub == s && end ? "pen" : "delete_anchor";
            }
    }
    // While a sub-path is being drawn, a press near an outline places the next anchor instead of
    // splitting a segment.
    if (!app.pen.sub)
        for (const SubPath& sub : path.subpaths)
            for (const Point2f& q : flatten_subpath_points(sub, map))
                if (point_distance(q, pointer) <= kAddReach) return "add_anchor";
    return tool;
}

}  // namespace orvane
