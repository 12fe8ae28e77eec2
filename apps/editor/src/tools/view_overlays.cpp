/*
 * Draws grids, guides, slices and layer edges by mapping document coordinates to the screen and
 * adding lines to the draw list; it changes neither the document nor the view. An unrotated view
 * gets its grid and guide lines snapped to pixel centres, while a rotated one keeps the exact
 * mapped ends. Grids are first cut to the visible part of the document, which bounds the number of
 * lines. The guides drawn are a local list that can differ from the stored ones during a drag,
 * whereas slices are cut from the stored ones.
 */
#include "tools/view_overlays.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "canvas/content_bounds.h"
#include "canvas/slice_rects.h"
#include "canvas/view_geometry.h"
#include "tools/canvas_overlays.h"
#include "ui/colours.h"
#include "ui/exact_line.h"

namespace orvane {
namespace {

constexpr ImU32 kGuide = IM_COL32(74, 242, 255, 255);
constexpr ImU32 kSmartGuide = IM_COL32(255, 51, 204, 255);
constexpr ImU32 kSliceLine = IM_COL32(26, 128, 230, 255);
constexpr ImU32 kSliceText = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kLayerEdges = IM_COL32(31, 153, 255, 255);
constexpr float kSliceTextSize = 10.f;
constexpr float kPixelGridZoom = 8.f;

ImVec2 im(ViewPoint p) { return ImVec2(p.x, p.y); }

void segment(ImDrawList& dl, ImVec2 a, ImVec2 b, ImU32 color, float width) { ui::add_exact_line(dl, a, b, color, width); }

ViewPoint to_screen(const DocView& v, const CanvasRect& canvas, ViewPoint p) { return overlay_point_on_screen(v, canvas, p); }

// The toolkit's physical pixels per point; one-pixel lines sit on physical pixel centres.
float physical_scale() {
    const float s = ImGui::GetIO().DisplayFramebufferScale.x;
    // The scale is used as a divisor, so a zero or negative value falls back to 1.
    return s > 0.f ? s : 1.f;
}
// With c = 10.3 and two pixels per point, floor(20.6) + 0.5 = 20.5, which is 10.25 in points: the
// middle of physical pixel 20.
float on_physical_centre(float c, float ppp) { return (std::floor(c * ppp) + 0.5f) / ppp; }

// The translucent colours are given unmultiplied: straight, as the painter blends them.
constexpr ImU32 kSliceBox = ui::straight_rgba(26, 128, 230, 230);
constexpr ImU32 kPixelGrid = ui::straight_rgba(128, 128, 128, 89);
// One green at two strengths, 51 of 255 (20%) for the 16 step and 153 (60%) for the 64 step, so
// every fourth line stands out.
constexpr ImU32 kGrid16 = ui::straight_rgba(51, 230, 102, 51);
constexpr ImU32 kGrid64 = ui::straight_rgba(51, 230, 102, 153);

struct DocBox {
    float x0, y0, x1, y1;
};

// The part of the document the canvas shows, exact (no margin); none when empty.
std::optional<DocBox> visible_box(const DocView& v, const CanvasRect& canvas) {
    const Quad corners{canvas.min, {canvas.max.x, canvas.min.y}, canvas.max, {canvas.min.x, canvas.max.y}};
    const Quad doc = view_screen_to_document(corners, v, canvas.min);
    DocBox b{doc[0].x, doc[0].y, doc[0].x, doc[0].y};
    // In a rotated view the canvas maps to a tilted quad; the box encloses all four corners and
    // may therefore reach beyond what is visible.
    for (const ViewPoint& p : doc) {
        b.x0 = std::min(b.x0, p.x), b.x1 = std::max(b.x1, p.x);
        b.y0 = std::min(b.y0, p.y), b.y1 = std::max(b.y1, p.y);
    }
    b.x0 = std::max(b.x0, 0.f), b.y0 = std::max(b.y0, 0.f);
    b.x1 = std::min(b.x1, float(v.doc_width())), b.y1 = std::min(b.y1, float(v.doc_height()));
    // Written as negated comparisons so that a NaN bound counts as empty too.
    if (!(b.x1 > b.x0) || !(b.y1 > b.y0)) return std::nullopt;
    return b;
}

// The lines of one grid step over the visible box; an unrotated view puts each end on
// a half point so that one-point lines stay sharp.
void draw_grid_lines(const DocView& v, const CanvasRect& canvas, const DocBox& b, ImDrawList& dl, float step,
                     ImU32 color) {
    const bool snapped = v.view_angle == 0.f;
    const auto line = [&](ViewPoint a, ViewPoint z) {
        ViewPoint p = to_screen(v, canvas, a), q = to_screen(v, canvas, z);
        if (snapped) {
            p = {std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f};
            q = {std::floor(q.x) + 0.5f, std::floor(q.y) + 0.5f};
        }
        segment(dl, im(p), im(q), color, 1.f);
    };
    // Starts on the multiple of step at or below the left edge, and the test drops it if it falls
    // outside. With x0 = 20 and step 16 the loop starts at 16, skips it and draws first at 32. The
    // end is inclusive, so a document edge that is a multiple of step gets a line.
    for (float x = std::floor(b.x0 / step) * step; x <= b.x1; x += step)
        if (x >= b.x0) line({x, b.y0}, {x, b.y1});
    for (float y = std::floor(b.y0 / step) * step; y <= b.y1; y += step)
        if (y >= b.y0) line({b.x0, y}, {b.x1, y});
}

void draw_guide(const DocView& v, const CanvasRect& canvas, ImDrawList& dl, const Guide& g, float ppp) {
    // One physical pixel, whatever the display scale.
    const float width = 1.f / ppp;
    if (v.view_angle != 0.f) {
        // A rotated guide cannot simply span the canvas edges, so it is drawn as a long segment
        // through document space: 80000 pixels each way for a 4000 × 3000 document. The 1u keeps
        // the reach above zero for an empty one.
        const float reach = 20.f * float(std::max({v.doc_width(), v.doc_height(), 1u}));
        const ViewPoint a = g.vertical ? ViewPoint{g.pos, -reach} : ViewPoint{-reach, g.pos};
        const ViewPoint b = g.vertical ? ViewPoint{g.pos, reach} : ViewPoint{reach, g.pos};
        segment(dl, im(to_screen(v, canvas, a)), im(to_screen(v, canvas, b)), kGuide, width);
        return;
    }
    // Unrotated, a guide crosses the whole canvas.
    const ViewPoint at = to_screen(v, canvas, {g.pos, g.pos});
    if (g.vertical) {
        const float x = on_physical_centre(at.x, ppp);
        segment(dl, ImVec2(x, canvas.min.y), ImVec2(x, canvas.max.y), kGuide, width);
    } else {
        const float y = on_physical_centre(at.y, ppp);
        segment(dl, ImVec2(canvas.min.x, y), ImVec2(canvas.max.x, y), kGuide, width);
    }
}

// Smart-guide lines span the document only.
void draw_smart_guide(const DocView& v, const CanvasRect& canvas, ImDrawList& dl, const SmartGuideLine& line,
                      float ppp) {
    const float w = float(v.doc_width()), h = float(v.doc_height());
    ViewPoint a = to_screen(v, canvas, line.vertical ? ViewPoint{line.pos, 0.f} : ViewPoint{0.f, line.pos});
    ViewPoint b = to_screen(v, canvas, line.vertical ? ViewPoint{line.pos, h} : ViewPoint{w, line.pos});
    // Both ends of an unrotated line share one coordinate, so snapping them separately still
    // leaves the line straight.
    if (v.view_angle == 0.f) {
        a = {on_physical_centre(a.x, ppp), on_physical_centre(a.y, ppp)};
        b = {on_physical_centre(b.x, ppp), on_physical_centre(b.y, ppp)};
    }
    segment(dl, im(a), im(b), kSmartGuide, 1.f / ppp);
}

void draw_outline(ImDrawList& dl, const std::vector<ViewPoint>& polygon, ImU32 color) {
    std::vector<ImVec2> pts;
    for (const ViewPoint& p : polygon) pts.push_back(im(p));
    dl.AddPolyline(pts.data(), int(pts.size()), color, ImDrawFlags_Closed, 1.f);
}

// Numbers follow the order of slice_rects_from_guides, starting at 1 and padded to two digits: the
// seventh slice reads 07, the 120th reads 120. The label hangs from the polygon's first point and
// stays upright even when the view is rotated.
void draw_slices(const DocView& v, const CanvasRect& canvas, ImDrawList& dl, const std::vector<Guide>& guides) {
    const std::vector<SliceRect> slices = slice_rects_from_guides(guides, v.doc_width(), v.doc_height());
    ImFont* font = ImGui::GetFont();
    for (size_t i = 0; i < slices.size(); ++i) {
        const SliceRect& r = slices[i];
        const std::vector<ViewPoint> polygon = view_rect_to_screen_polygon(v, canvas.min, r.x0, r.y0, r.x1, r.y1);
        draw_outline(dl, polygon, kSliceLine);
        char label[32];
        std::snprintf(label, sizeof label, " %02zu ", i + 1);
        // The text is measured first because its box has to be sized and filled before the text
        // goes on top.
        const ImVec2 size = font->CalcTextSizeA(kSliceTextSize, FLT_MAX, 0.f, label);
        const ImVec2 corner(polygon[0].x + 2.f, polygon[0].y + 2.f);
        dl.AddRectFilled(corner, ImVec2(corner.x + size.x, corner.y + size.y), kSliceBox, 0.f);
        dl.AddText(font, kSliceTextSize, corner, kSliceText, label);
    }
}

}  // namespace

void draw_grid(const App& app, const DocView& v, ImDrawList& dl, const CanvasRect& canvas) {
    if (!v.session) return;
    const std::optional<DocBox> box = visible_box(v, canvas);
    if (!box) return;
    const ViewFlags& f = app.canvas.flags;
    if (f.show_pixel_grid && v.zoom >= kPixelGridZoom) draw_grid_lines(v, canvas, *box, dl, 1.f, kPixelGrid);
    if (f.show_grid) {
        // Each multiple of 64 is also a multiple of 16, so the stronger lines go second and cover
        // the faint ones. Unlike the pixel grid, these two have no zoom threshold.
        draw_grid_lines(v, canvas, *box, dl, 16.f, kGrid16);
        draw_grid_lines(v, canvas, *box, dl, 64.f, kGrid64);
    }
}

void draw_view_overlays(const App& app, const DocView& v, ImDrawList& dl, const CanvasRect& canvas,
                        OverlayView which) {
    const Document* doc = v.session ? v.session->document() : nullptr;
    if (!doc) return;
    const float ppp = physical_scale();
    const std::optional<GuideDrag>& drag = app.tool_input.guide_drag;
    const bool active = which == OverlayView::Active;

    std::vector<Guide> guides;
    // A stored guide that is being moved is left out by its index, otherwise it would show at both
    // its old and its new place. Passive views keep it where it is stored.
    if (app.run.settings.view.show_guides)
        for (size_t i = 0; i < doc->guides.size(); ++i)
            if (!(active && drag && drag->kind == GuideDrag::Kind::Move && drag->index == i)) guides.push_back(doc->guides[i]);
    if (active && drag) guides.push_back(Guide{drag->vertical, drag->position});
    for (const Guide& g : guides) draw_guide(v, canvas, dl, g, ppp);

    if (active)
        for (const SmartGuideLine& line : app.tool_input.move_snapping.lines) draw_smart_guide(v, canvas, dl, line, ppp);

    const ViewFlags& f = app.canvas.flags;
    // Uses the document's guides rather than the list above, so slices show even with guides
    // hidden and keep their shape until a dragged guide is stored.
    if (f.show_slices) draw_slices(v, canvas, dl, doc->guides);
    // No outline without content bounds; the far edges are summed in 64 bits to avoid overflow.
    if (f.show_layer_edges)
        if (const std::optional<Rect> b = joint_content_bounds(v))
            draw_outline(dl, view_rect_to_screen_polygon(v, canvas.min, float(b->x), float(b->y),
                                                         float(int64_t(b->x) + b->width), float(int64_t(b->y) + b->height)),
                         kLayerEdges);
}

}  // namespace orvane
