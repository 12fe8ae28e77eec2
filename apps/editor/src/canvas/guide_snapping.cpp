/*
 * Turns pointer positions and move offsets into snapped ones by comparing them with candidate
 * positions on the x and y axes separately. Pick and snap distances are set in screen points, so
 * they are either measured on screen or divided by the view's scale to become document pixels.
 * Tool points gather their candidates afresh on each call. A move gathers its layer rectangles
 * once in begin_move_snapping, and snap_move_offset then reads them from the shared MoveSnapping
 * at every drag step.
 */
#include "canvas/guide_snapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/numeric.h"
#include "canvas/content_bounds.h"
#include "canvas/core_session.h"
#include "canvas/view_geometry.h"
#include "model/document.h"

namespace orvane {
namespace {

ViewPoint to_screen(const DocView& v, ViewPoint origin, ViewPoint p) {
    return view_document_to_screen(Quad{p, p, p, p}, v, origin)[0];
}

// Screen points per document pixel: at zoom 0.5 with one pixel per point, a 6 point reach covers
// 12 document pixels.
float view_scale(const DocView& v) { return v.zoom / v.pixels_per_point; }

const Document* document_of(const DocView& v) { return v.session ? v.session->document() : nullptr; }

// Every visible raster layer with content, in tree order (bottom up, depth first).
void visible_raster_bounds(const LayerChildren& layers, std::optional<LayerId> skip, std::vector<Rect>& out) {
    for (const Layer& l : layers) {
        // A hidden group is passed over whole, its visible children included.
        if (!l.props.visible) continue;
        if (const LayerChildren* c = l.children()) {
            visible_raster_bounds(*c, skip, out);
            continue;
        }
        if (skip && l.id == *skip) continue;
        if (const auto b = raster_content_bounds(l)) out.push_back(*b);
    }
}

// The candidate nearest to v (the first of equals) when it lies within t.
std::optional<float> nearest_within(const std::vector<float>& candidates, float v, float t) {
    std::optional<float> best;
    float best_d = std::numeric_limits<float>::infinity();
    for (float c : candidates) {
        const float d = std::fabs(c - v);
        if (d < best_d) {
            best_d = d;
            best = c;
        }
    }
    // A distance of exactly t still snaps; an empty list leaves best unset and gives none.
    if (best && best_d <= t) return best;
    return std::nullopt;
}

struct EdgeSnap {
    float candidate;
    float edge;
};

// Edges l, l + w / 2 and l + w against every candidate: the closest within t, the first
// found among equals.
std::optional<EdgeSnap> snap_edges(float l, float w, const std::vector<float>& candidates, float t) {
    std::optional<EdgeSnap> best;
    float best_d = std::numeric_limits<float>::infinity();
    // The strict comparison below lets the left or top edge win a tie, then the centre, then the
    // far edge.
    for (float edge : {l, l + w / 2.f, l + w})
        for (float c : candidates) {
            const float d = std::fabs(c - edge);
            if (d <= t && d < best_d) {
                best_d = d;
                best = EdgeSnap{c, edge};
            }
        }
    return best;
}

std::optional<LayerId> active_layer_of(const DocView& v) {
    // The cast gives null for no session or another kind of session, and then no layer is left out
    // of the targets.
    const auto* core = dynamic_cast<const CoreDocumentSession*>(v.session.get());
    return core ? core->session().active_layer : std::nullopt;
}

}  // namespace

float guide_screen_distance(const DocView& v, ViewPoint origin, ViewPoint pointer, float pos, bool vertical) {
    // In an unturned view a guide runs along a screen axis, so one coordinate gives the distance.
    if (v.view_angle == 0.f) {
        const ViewPoint p = to_screen(v, origin, vertical ? ViewPoint{pos, 0.f} : ViewPoint{0.f, pos});
        return vertical ? std::fabs(p.x - pointer.x) : std::fabs(p.y - pointer.y);
    }
    // In a turned view two points of the guide, 1000 document pixels apart, give its direction on
    // screen. Taking the part along it from the pointer's offset leaves the perpendicular
    // distance.
    const ViewPoint p1 = to_screen(v, origin, vertical ? ViewPoint{pos, 0.f} : ViewPoint{0.f, pos});
    const ViewPoint p2 = to_screen(v, origin, vertical ? ViewPoint{pos, 1000.f} : ViewPoint{1000.f, pos});
    ViewPoint u{p2.x - p1.x, p2.y - p1.y};
    const float len = std::sqrt(u.x * u.x + u.y * u.y);
    if (len > 0.f) u = {u.x / len, u.y / len};
    const ViewPoint w{pointer.x - p1.x, pointer.y - p1.y};
    const float along = w.x * u.x + w.y * u.y;
    const ViewPoint off{w.x - u.x * along, w.y - u.y * along};
    return std::sqrt(off.x * off.x + off.y * off.y);
}

GuideHit hit_test_guide(const DocView& v, const ViewPrefs& prefs, ViewPoint origin, ViewPoint pointer) {
    const Document* doc = document_of(v);
    if (!prefs.show_guides || prefs.lock_guides || !doc || doc->guides.empty()) return {};
    size_t best = 0;
    float best_d = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < doc->guides.size(); ++i) {
        const float d = guide_screen_distance(v, origin, pointer, doc->guides[i].pos, doc->guides[i].vertical);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    // The index is filled in even when the nearest guide is too far away, so it means something
    // only with hit set.
    return {best_d <= kGuidePickPoints, best};
}

ViewPoint snap_tool_point(const DocView& v, const SnapSwitches& sw, const std::string& tool, ViewPoint p) {
    static constexpr std::array<const char*, 5> kSnappingTools = {"ellipse", "gradient", "rectangle", "marquee_rect",
                                                                  "marquee_ellipse"};
    if (std::find(kSnappingTools.begin(), kSnappingTools.end(), tool) == kSnappingTools.end()) return p;
    const Document* doc = document_of(v);
    const ViewPrefs& prefs = sw.prefs;
    if (!doc || !prefs.snap) return p;
    std::vector<float> xs, ys;
    if (prefs.snap_guides && prefs.show_guides)
        for (const Guide& g : doc->guides) (g.vertical ? xs : ys).push_back(g.pos);
    if (prefs.snap_bounds) {
        xs.insert(xs.end(), {0.f, float(doc->width)});
        ys.insert(ys.end(), {0.f, float(doc->height)});
    }
    if (prefs.snap_layers) {
        std::vector<Rect> bounds;
        visible_raster_bounds(doc->layers, std::nullopt, bounds);
        for (const Rect& b : bounds) {
            // The far edge is summed in 64 bits so that a large position plus width cannot wrap.
            xs.insert(xs.end(), {float(b.x), float(int64_t(b.x) + b.width)});
            ys.insert(ys.end(), {float(b.y), float(int64_t(b.y) + b.height)});
        }
    }
    if (prefs.snap_grid && sw.show_grid) {
        // Only the nearest grid line can win, so it alone is added: 70 gives 64, which is taken at
        // scale 1 since it lies exactly 6 away.
        xs.push_back(round_half_away(p.x / kSnapGridPixels) * kSnapGridPixels);
        ys.push_back(round_half_away(p.y / kSnapGridPixels) * kSnapGridPixels);
    }
    const float t = kToolSnapPoints / view_scale(v);
    if (const auto c = nearest_within(xs, p.x, t)) p.x = *c;
    if (const auto c = nearest_within(ys, p.y, t)) p.y = *c;
    return p;
}

void begin_move_snapping(MoveSnapping& s, const DocView& v, const ViewPrefs& prefs) {
    // Cleared before the early returns, so a move that may not snap has no targets and keeps its
    // offset.
    s.targets.reset();
    s.lines.clear();
    const Document* doc = document_of(v);
    if ((!prefs.smart_guides && !prefs.snap_layers) || !doc) return;
    const auto bounds = joint_content_bounds(v);
    if (!bounds) return;
    s.start = *bounds;
    std::vector<Rect> targets;
    // The active layer is left out, or the move would snap to its own starting place. An empty
    // list still counts as targets: the document's edges and centre remain.
    visible_raster_bounds(doc->layers, active_layer_of(v), targets);
    s.targets = std::move(targets);
}

std::pair<int32_t, int32_t> snap_move_offset(MoveSnapping& s, const DocView& v, const ViewPrefs& prefs, int32_t dx,
                                             int32_t dy) {
    // The lines belong to one step; those of the step before must not stay.
    s.lines.clear();
    const Document* doc = document_of(v);
    if (!doc || !s.targets || (!prefs.smart_guides && !prefs.snap)) return {dx, dy};
    const float W = float(doc->width), H = float(doc->height);
    std::vector<float> xs{0.f, W / 2.f, W}, ys{0.f, H / 2.f, H};
    for (const Rect& r : *s.targets) {
        xs.insert(xs.end(), {float(r.x), float(r.x) + float(r.width) / 2.f, float(int64_t(r.x) + r.width)});
        ys.insert(ys.end(), {float(r.y), float(r.y) + float(r.height) / 2.f, float(int64_t(r.y) + r.height)});
    }
    const float t = kMoveSnapPoints / view_scale(v);
    // The offset counts from the start of the move, not from the last step. With start x 10, width
    // 100, document width 200 and scale 1, dx 87 puts the left edge at 97; it meets the centre at
    // 100 and dx becomes 90.
    if (const auto e = snap_edges(float(s.start.x + dx), float(s.start.width), xs, t)) {
        // Offsets stay whole pixels, so a centre at a half pixel may end slightly off the line,
        // which is drawn at the candidate itself.
        dx = saturate_cast<int32_t>(double(dx) + double(round_half_away(e->candidate - e->edge)));
        if (prefs.smart_guides) s.lines.push_back({true, e->candidate});
    }
    if (const auto e = snap_edges(float(s.start.y + dy), float(s.start.height), ys, t)) {
        dy = saturate_cast<int32_t>(double(dy) + double(round_half_away(e->candidate - e->edge)));
        if (prefs.smart_guides) s.lines.push_back({false, e->candidate});
    }
    return {dx, dy};
}

}  // namespace orvane
