/*
 * Turns pointer input of the pen and path tools into edits of the document's paths. A press copies
 * the paths, finds the tool it acts as, and either commits at once or leaves the copy in
 * app.pen.edit_paths with a PenDrag describing what moves. Each later frame changes that copy, and
 * the release commits it through commit_pen_path, so one drag makes one labelled commit. Sub-paths
 * and anchors are remembered by index in app.pen, and such indices are checked against the current
 * lists before use, since the paths may have changed in between.
 */
#include "tools/pen_tools.h"

#include <algorithm>
#include <cmath>

#include "composite/compositor.h"
#include "paint/edge_snap.h"
#include "canvas/cursor_kind.h"
#include "canvas/view_geometry.h"
#include "selection/path_commands.h"
#include "tools/pen_geometry.h"
#include "tools/tool_cursor.h"
#include "tools/tool_entry_points.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

constexpr const char* kWorkPath = "Work Path";
constexpr float kCloseReach = 9.f;
constexpr float kHandleReach = 9.f;
// Equal to the delete reach in pen_geometry.cpp, so a pen press that turns into delete_anchor
// finds its anchor here too.
constexpr float kAnchorReach = 8.f;
// Equal to kAddReach in pen_geometry.cpp; a smaller value would let the cursor offer an anchor
// that the press does not add.
constexpr float kSegmentReach = 10.f;
constexpr int kSamples = 24;
// Freehand points are recorded at least this far apart on the screen, then thinned at the release
// to kFreeformKeep, which is measured in document units.
constexpr float kFreeformScreenStep = 3.f;
constexpr float kFreeformKeep = 6.f;
constexpr int32_t kMagneticReach = 10;

Point2f lerp(Point2f a, Point2f b, float t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

const char* drag_label(PenDrag::Kind k) {
    switch (k) {
        case PenDrag::Kind::PlaceAnchor: return "Add Anchor Point";
        case PenDrag::Kind::MoveAnchor: return "Move Anchor Point";
        case PenDrag::Kind::MoveHandle: return "Move Direction Point";
        case PenDrag::Kind::MovePath: return "Move Path";
        case PenDrag::Kind::Freeform: return "Freeform Pen";
    }
    return "";
}

// The nearest anchor within `reach` of the pointer, earlier ones winning ties.
std::optional<std::pair<size_t, size_t>> nearest_anchor(const VecPath& path, Point2f pointer, const ScreenMapping& map,
                                                        float reach) {
    // Empty when no anchor is in reach. The comparison with best_d is strict, so of two anchors at
    // the same distance the earlier one stays.
    std::optional<std::pair<size_t, size_t>> best;
    float best_d = reach;
    for (size_t s = 0; s < path.subpaths.size(); ++s)
        for (size_t k = 0; k < path.subpaths[s].anchors.size(); ++k) {
            const float d = point_distance(map(path.subpaths[s].anchors[k].p), pointer);
            if (d <= reach && (!best || d < best_d)) {
                best = std::pair{s, k};
                best_d = d;
            }
        }
    return best;
}

// Removes anchor k of sub-path s, and the sub-path when it is left empty.
void remove_anchor(App& app, VecPath& path, size_t s, size_t k) {
    auto& anchors = path.subpaths[s].anchors;
    anchors.erase(anchors.begin() + std::ptrdiff_t(k));
    if (anchors.empty()) {
        path.subpaths.erase(path.subpaths.begin() + std::ptrdiff_t(s));
        // Erasing a sub-path shifts the indices after it, so the one being drawn can no longer be
        // trusted and drawing ends.
        app.pen.sub.reset();
    }
}

// Made anew for each input call and holding references, so it must not outlive the view or the
// session.
struct PenContext {
    DocView& view;
    EditSession& session;
    ScreenMapping map;
};

// Three outcomes: a new sub-path when none is being drawn, closing it when the press is near its
// first anchor, or one more anchor at its end. Closing commits at once and starts no drag; the
// other two wait for the release, so that dragging can still pull out the handles.
void press_pen(App& app, PenContext& c, std::vector<VecPath> paths, Point2f at, Point2f pointer) {
    PenState& pen = app.pen;
    const size_t k = ensure_work_path(app, paths);
    auto& subs = paths[k].subpaths;
    if (!pen.sub || *pen.sub >= subs.size()) {
        // All three points coincide, which makes a corner; drag_step pulls the handles away from
        // it.
        subs.push_back(SubPath{{Anchor{at, at, at}}, false});
        pen.sub = subs.size() - 1;
        pen.drag = PenDrag::of(PenDrag::Kind::PlaceAnchor, *pen.sub, 0);
    } else if (SubPath& sub = subs[*pen.sub];
               sub.anchors.size() >= 2 && point_distance(c.map(sub.anchors[0].p), pointer) <= kCloseReach) {
        sub.closed = true;
        pen.sub.reset();
        commit_pen_path(app, std::move(paths), "Close Path");
        return;
    } else {
        sub.anchors.push_back(Anchor{at, at, at});
        pen.drag = PenDrag::of(PenDrag::Kind::PlaceAnchor, *pen.sub, sub.anchors.size() - 1);
    }
    pen.edit_paths = std::move(paths);
}

// Finds the nearest sample over all segments of the active path and splits that segment there. The
// caller has checked that active_path is in range.
void press_add_anchor(App& app, PenContext& c, std::vector<VecPath> paths, Point2f pointer) {
    VecPath& path = paths[c.view.active_path];
    struct Best {
        size_t sub, seg;
        float t, d;
    };
    std::optional<Best> best;
    for (size_t s = 0; s < path.subpaths.size(); ++s)
        for (size_t j = 0; j < segment_count(path.subpaths[s]); ++j)
            for (int k = 0; k <= kSamples; ++k) {
                const float t = float(k) / float(kSamples);
                const float d = point_distance(c.map(segment_point(path.subpaths[s], j, t)), pointer);
                if (d <= kSegmentReach && (!best || d < best->d)) best = Best{s, j, t, d};
            }
    if (!best) return;
    auto& anchors = path.subpaths[best->sub].anchors;
    const size_t n = anchors.size();
    Anchor& a = anchors[best->seg];
    Anchor& b = anchors[(best->seg + 1) % n];
    const float t = best->t;
    // De Casteljau's construction: repeated interpolation at t gives two curves that together
    // trace the old one. For a straight segment from (0,0) to (8,0) with its handles on its
    // anchors and t = 0.5, q0 is (0,0), q1 (4,0) and q2 (8,0), so r0 is (2,0), r1 (6,0) and the
    // new anchor (4,0).
    const Point2f q0 = lerp(a.p, a.o, t), q1 = lerp(a.o, b.i, t), q2 = lerp(b.i, b.p, t);
    const Point2f r0 = lerp(q0, q1, t), r1 = lerp(q1, q2, t), split = lerp(r0, r1, t);
    // Both neighbours must be written before the insert below, which may move the anchors and
    // leave a and b dangling.
    a.o = q0;
    b.i = q2;
    // On the closing segment of a closed sub-path this equals n, so the new anchor goes to the end
    // of the list, between the last anchor and anchor 0.
    const size_t at = best->seg + 1;
    anchors.insert(anchors.begin() + std::ptrdiff_t(std::min(at, n)), Anchor{split, r0, r1});
    app.pen.selected = std::pair{best->sub, std::min(at, n)};
    commit_pen_path(app, std::move(paths), "Add Anchor Point");
}

void press_delete_anchor(App& app, PenContext& c, std::vector<VecPath> paths, Point2f pointer) {
    VecPath& path = paths[c.view.active_path];
    const auto hit = nearest_anchor(path, pointer, c.map, kAnchorReach);
    if (!hit) return;
    remove_anchor(app, path, hit->first, hit->second);
    // The removal shifts later indices, so a kept selection could point at another anchor.
    app.pen.selected.reset();
    commit_pen_path(app, std::move(paths), "Delete Anchor Point");
}

void press_convert_point(App& app, PenContext& c, std::vector<VecPath> paths, Point2f pointer) {
    VecPath& path = paths[c.view.active_path];
    const auto hit = nearest_anchor(path, pointer, c.map, kAnchorReach);
    if (!hit) return;
    auto& anchors = path.subpaths[hit->first].anchors;
    const size_t n = anchors.size(), j = hit->second;
    Anchor& a = anchors[j];
    // Both handles on the anchor mean a corner, which becomes smooth; any other anchor loses its
    // handles and becomes a corner.
    if (a.i == a.p && a.o == a.p) {
        // The neighbours wrap round at both ends, in open sub-paths too, so the first anchor takes
        // the last one as its predecessor.
        const Point2f prev = anchors[(j + n - 1) % n].p, next = anchors[(j + 1) % n].p;
        Point2f d{next.x - prev.x, next.y - prev.y};
        const float len = std::hypot(d.x, d.y);
        if (len > 1.f) d = {d.x / len, d.y / len};
        // The handles lie along the line between the neighbours, each a third of the distance to
        // its own side. With prev (0,0), the anchor at (9,0) and next (15,0), d is (1,0), back 3
        // and ahead 2, which puts the handles at (6,0) and (11,0).
        const float back = point_distance(prev, a.p) / 3.f, ahead = point_distance(next, a.p) / 3.f;
        a.i = {a.p.x - d.x * back, a.p.y - d.y * back};
        a.o = {a.p.x + d.x * ahead, a.p.y + d.y * ahead};
    } else {
        a.i = a.o = a.p;
    }
    app.pen.selected = *hit;
    commit_pen_path(app, std::move(paths), "Convert Point");
}

// Takes paths by reference and moves from it only on a hit; after a miss the caller's list is
// untouched and no drag starts.
bool start_move_path(App& app, PenContext& c, std::vector<VecPath>& paths, Point2f at, Point2f pointer) {
    const auto [hit, s] = hit_test_sub_path(paths, c.view.active_path, pointer, c.map);
    if (!hit) return false;
    PenDrag drag = PenDrag::of(PenDrag::Kind::MovePath, s, 0, at);
    // The anchors as they were at the press; drag_step works from them on each frame.
    drag.anchors_before = paths[c.view.active_path].subpaths[s].anchors;
    app.pen.drag = std::move(drag);
    app.pen.edit_paths = std::move(paths);
    return true;
}

// Tries the handles of the selected anchor first, then the anchors, then the whole sub-path.
// Handles lead because one may lie close to an anchor and would otherwise be out of reach.
void press_direct_select(App& app, PenContext& c, std::vector<VecPath> paths, Point2f at, Point2f pointer, bool alt) {
    PenState& pen = app.pen;
    const VecPath& path = paths[c.view.active_path];
    if (pen.selected && pen.selected->first < path.subpaths.size() &&
        pen.selected->second < path.subpaths[pen.selected->first].anchors.size()) {
        const Anchor& a = path.subpaths[pen.selected->first].anchors[pen.selected->second];
        // The outgoing handle wins when both are in reach. A handle lying on its anchor is
        // skipped, so such a press moves the anchor.
        for (const bool out : {true, false}) {
            const Point2f handle = out ? a.o : a.i;
            if (handle != a.p && point_distance(c.map(handle), pointer) <= kHandleReach) {
                PenDrag drag = PenDrag::of(PenDrag::Kind::MoveHandle, pen.selected->first, pen.selected->second, at);
                drag.out_handle = out;
                drag.alt = alt;
                pen.drag = drag;
                pen.edit_paths = std::move(paths);
                return;
            }
        }
    }
    for (size_t s = 0; s < path.subpaths.size(); ++s)
        for (size_t k = 0; k < path.subpaths[s].anchors.size(); ++k)
            if (point_distance(c.map(path.subpaths[s].anchors[k].p), pointer) <= kHandleReach) {
                pen.selected = std::pair{s, k};
                PenDrag drag = PenDrag::of(PenDrag::Kind::MoveAnchor, s, k, at);
                // Copied before paths is moved away below, while path still refers to a live list.
                drag.anchor_before = path.subpaths[s].anchors[k];
                pen.drag = drag;
                pen.edit_paths = std::move(paths);
                return;
            }
    pen.selected.reset();
    start_move_path(app, c, paths, at, pointer);
}

// `pointer` in screen points, `at` the same point in the document.
void press(App& app, PenContext& c, const std::string& tool, Point2f pointer, Point2f at, bool ctrl, bool alt) {
    // Works on a copy, so a press that hits nothing leaves the document as it was. Paths still
    // under edit take precedence over the document's.
    std::vector<VecPath> paths = app.pen.edit_paths ? *app.pen.edit_paths : c.session.document.paths;
    const std::string acting = effective_pen_tool(app, tool, ctrl, alt, pointer, c.map);
    if (acting == "pen" || acting == "curvature_pen") return press_pen(app, c, std::move(paths), at, pointer);
    if (acting == "freeform_pen") {
        ensure_work_path(app, paths);
        app.pen.freeform_points = {at};
        app.pen.drag = PenDrag::of(PenDrag::Kind::Freeform);
        app.pen.edit_paths = std::move(paths);
        return;
    }
    // The handlers below index paths with active_path unchecked and rely on this test. The pen and
    // freeform branches come earlier because they create a work path when none is active.
    if (c.view.active_path >= paths.size()) return;
    if (acting == "path_select") {
        start_move_path(app, c, paths, at, pointer);
        return;
    }
    if (acting == "add_anchor") return press_add_anchor(app, c, std::move(paths), pointer);
    if (acting == "delete_anchor") return press_delete_anchor(app, c, std::move(paths), pointer);
    if (acting == "convert_point") return press_convert_point(app, c, std::move(paths), pointer);
    press_direct_select(app, c, std::move(paths), at, pointer, alt);
}

// Needs a drag in progress, as it dereferences app.pen.drag without a test.
void drag_step(App& app, PenContext& c, Point2f at) {
    PenState& pen = app.pen;
    PenDrag& d = *pen.drag;
    if (d.kind == PenDrag::Kind::Freeform) {
        // Converts a document distance to screen points. At zoom 2 with 1 pixel per point, s is 2,
        // so a new point is kept from 1.5 document units on.
        const float s = std::max(c.view.zoom / c.view.pixels_per_point, 0.001f);
        if (pen.freeform_points.empty() || point_distance(pen.freeform_points.back(), at) * s >= kFreeformScreenStep)
            pen.freeform_points.push_back(at);
        return;
    }
    if (!pen.edit_paths || c.view.active_path >= pen.edit_paths->size()) return;
    auto& subs = (*pen.edit_paths)[c.view.active_path].subpaths;
    if (d.sub >= subs.size()) return;
    auto& anchors = subs[d.sub].anchors;
    // The whole movement since the press, not since the last frame. It is applied to the saved
    // anchors, so rounding errors do not add up.
    const Point2f by{at.x - d.start.x, at.y - d.start.y};
    const auto moved = [&](Point2f q) { return Point2f{q.x + by.x, q.y + by.y}; };
    if (d.kind == PenDrag::Kind::MovePath) {
        for (size_t k = 0; k < anchors.size() && k < d.anchors_before.size(); ++k) {
            const Anchor& was = d.anchors_before[k];
            anchors[k] = Anchor{moved(was.p), moved(was.i), moved(was.o)};
        }
        return;
    }
    if (d.anchor >= anchors.size()) return;
    Anchor& a = anchors[d.anchor];
    if (d.kind == PenDrag::Kind::PlaceAnchor) {
        a.o = at;
        // Mirrors the outgoing handle through the anchor: with p at (10,10) and the pointer at
        // (14,12), the incoming handle goes to (6,8).
        a.i = {2.f * a.p.x - at.x, 2.f * a.p.y - at.y};
    } else if (d.kind == PenDrag::Kind::MoveAnchor) {
        a = Anchor{moved(d.anchor_before.p), moved(d.anchor_before.i), moved(d.anchor_before.o)};
    } else {
        Point2f& chosen = d.out_handle ? a.o : a.i;
        Point2f& other = d.out_handle ? a.i : a.o;
        chosen = at;
        const float length = point_distance(other, a.p);
        // Unless Alt was held at the press, the opposite handle turns to stay in line but keeps
        // its own length. With the anchor at (10,10), the pointer at (13,14) and a length of 10,
        // away is 5 and the other handle lands on (4,2). A handle lying on the anchor has no
        // length and stays there.
        if (!d.alt && length > 0.01f) {
            const float away = std::max(point_distance(a.p, at), 0.001f);
            other = {a.p.x + (a.p.x - at.x) / away * length, a.p.y + (a.p.y - at.y) / away * length};
        }
    }
}

void release(App& app, PenContext& c) {
    // The drag and the edited copy are taken out of app.pen first, so no return below leaves a
    // finished drag behind.
    const PenDrag d = *std::exchange(app.pen.drag, std::nullopt);
    if (!app.pen.edit_paths) return;
    std::vector<VecPath> paths = std::move(*std::exchange(app.pen.edit_paths, std::nullopt));
    if (d.kind != PenDrag::Kind::Freeform) return commit_pen_path(app, std::move(paths), drag_label(d.kind));
    std::vector<Point2f> points;
    // The freehand points are emptied whether or not a path comes of them. The first one is kept,
    // then each one at least 6 units from the last one kept: points 1.5 apart on a straight line
    // leave every fourth.
    for (const Point2f& q : std::exchange(app.pen.freeform_points, {}))
        if (points.empty() || point_distance(points.back(), q) >= kFreeformKeep) points.push_back(q);
    // Composites the whole document, which is costly, so it is done once at the release and not on
    // each drag step.
    if (app.pen.magnetic && points.size() >= 2) {
        const Document& doc = c.session.document;
        const DenseBuffer image = composite_visible_layers(doc, Rect{0, 0, int32_t(doc.width), int32_t(doc.height)});
        points = snap_points_to_edges(image, points, kMagneticReach);
    }
    // A click or a very short stroke leaves fewer than 2 points and is dropped without a commit.
    if (points.size() < 2 || c.view.active_path >= paths.size()) return;
    SubPath sub;
    for (const Point2f& q : points) sub.anchors.push_back(Anchor{q, q, q});
    paths[c.view.active_path].subpaths.push_back(std::move(sub));
    commit_pen_path(app, std::move(paths), "Freeform Pen");
}

}  // namespace

// Returns the index of the path to draw into and makes it the active one. An active_path beyond
// the list counts as none; then an existing work path is reused, or a new one is put in front,
// which moves the other paths up by one index. Without a view it returns 0 and adds nothing.
size_t ensure_work_path(App& app, std::vector<VecPath>& paths) {
    DocView* view = app.active_view();
    if (!view) return 0;
    if (view->active_path < paths.size()) return view->active_path;
    const auto work = std::find_if(paths.begin(), paths.end(), [](const VecPath& p) { return p.name == kWorkPath; });
    if (work != paths.end()) return view->active_path = size_t(work - paths.begin());
    paths.insert(paths.begin(), VecPath{kWorkPath, {}});
    return view->active_path = 0;
}

void commit_pen_path(App& app, std::vector<VecPath> paths, const std::string& label) {
    // Dropped before anything can fail, so the next press starts from the document's paths again.
    app.pen.edit_paths.reset();
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    if (Status done = set_document_paths(*session, std::move(paths), label); !done.ok())
        app.queue_message(done.error().user_message());
    const size_t count = session->document.paths.size();
    // The list may now be shorter than the active index: with 2 paths left, index 5 becomes 1.
    // This also runs after an error, and the view is redrawn from what the document holds.
    view->active_path = count == 0 ? 0 : std::min(view->active_path, count - 1);
    view->mark_changed();
}

// Removes the selected anchor, else the last anchor of the sub-path being drawn, else asks for the
// whole path to be deleted by a queued command.
void pen_delete_key(App& app) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    std::vector<VecPath> paths = app.pen.edit_paths ? *app.pen.edit_paths : session->document.paths;
    if (view->active_path >= paths.size()) return;
    VecPath& path = paths[view->active_path];
    // The selection is used up even when its indices no longer fit, and the later choices are then
    // tried.
    const auto selected = std::exchange(app.pen.selected, std::nullopt);
    if (selected && selected->first < path.subpaths.size() && selected->second < path.subpaths[selected->first].anchors.size()) {
        remove_anchor(app, path, selected->first, selected->second);
        return commit_pen_path(app, std::move(paths), "Delete Anchor Point");
    }
    if (app.pen.sub && *app.pen.sub < path.subpaths.size()) {
        remove_anchor(app, path, *app.pen.sub, path.subpaths[*app.pen.sub].anchors.size() - 1);
        return commit_pen_path(app, std::move(paths), "Delete Anchor Point");
    }
    app.input.pending_commands.emplace_back("path.delete");
}

void end_pen_drawing(App& app) {
    // Only the link to the current sub-path is cut; its anchors stay, and the next pen press
    // starts a new sub-path.
    app.pen.sub.reset();
}

void pen_tool_input(App& app, const CanvasRect& canvas, const CanvasResponse& r, const std::string& tool) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    const ViewPoint origin = canvas.min;
    PenContext c{*view, *session, DocumentToScreen(*view, origin)};
    const std::optional<ViewPoint> pointer = r.latest_pointer ? r.latest_pointer : r.hover_pos;
    if (!pointer) return;
    const Point2f at = pen_document_point(*view, origin, *pointer);
    // The pointer shows what a press here does; a drag keeps the active tool's.
    if (r.hovered) {
        const std::string shown = app.pen.drag ? tool : effective_pen_tool(app, tool, r.ctrl, r.alt, *pointer, c.map);
        show_tool_cursor(app, tool_cursor_kind(shown, r.alt));
    }
    if (app.pen.drag) {
        // A pointer that is no longer down ends the drag too, in case the release itself was not
        // reported. This frame feeds no drag step, so the shape of the last step is what gets
        // committed.
        if (r.primary_released || !r.pointer_down) return release(app, c);
        return drag_step(app, c, at);
    }
    if (r.primary_pressed && r.hovered) {
        press(app, c, tool, *pointer, at, r.ctrl, r.alt);
        // Runs one step in the frame of the press. Anchors and paths have not moved yet and stay
        // put, while a grabbed handle jumps to the pointer. Presses that committed at once or hit
        // nothing have no drag to step.
        if (app.pen.drag) drag_step(app, c, at);
    }
}

}  // namespace orvane
