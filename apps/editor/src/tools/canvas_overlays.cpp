#include "tools/canvas_overlays.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/numeric.h"
#include "canvas/guide_snapping.h"
#include "canvas/outline_chains.h"
#include "canvas/view_geometry.h"
#include "selection/path_geometry.h"
#include "tools/ant_picture.h"
#include "tools/color_sampler_input.h"
#include "tools/crop_frames.h"
#include "tools/custom_cursor.h"
#include "tools/drag_rectangle.h"
#include "tools/tool_entry_points.h"
#include "tools/liquify_session.h"
#include "tools/measure_tools.h"
#include "tools/note_tool.h"
#include "tools/shape_outline.h"
#include "tools/target_path_overlay.h"
#include "tools/tool_input.h"
#include "tools/transform_overlays.h"
#include "tools/view_overlays.h"
#include "ui/colours.h"
#include "ui/draw_list_replay.h"
#include "ui/icon_points.h"

namespace orvane {
namespace {

constexpr ImU32 kBlack = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr float kDash = 4.f, kDashPeriod = 8.f;

ImVec2 im(ViewPoint p) { return ImVec2(p.x, p.y); }

ViewPoint to_screen(const DocView& v, const CanvasRect& canvas, ViewPoint p) { return overlay_point_on_screen(v, canvas, p); }

// Every byte of the premultiplied form halved is, straight, the same colour at half alpha.
ImU32 halved(ImU32 c) {
    const ImU32 alpha = ImU32(float(c >> IM_COL32_A_SHIFT & 0xFF) * 0.5f + 0.5f) & 0xFF;
    return (c & ~IM_COL32_A_MASK) | alpha << IM_COL32_A_SHIFT;
}

// The toolkit's dashed polyline: 4 points on, 4 off, from the first point, the rhythm
// carried across the corners.
void draw_dashed_polyline(ImDrawList& dl, const std::vector<ViewPoint>& pts, ImU32 color) {
    float walked = 0.f;
    for (size_t i = 1; i < pts.size(); ++i) {
        const ViewPoint a = pts[i - 1], b = pts[i];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        if (!(len > 0.f)) continue;
        const float dx = (b.x - a.x) / len, dy = (b.y - a.y) / len;
        float t = 0.f;
        while (t < len) {
            const float in_period = std::fmod(walked + t, kDashPeriod);
            const bool on = in_period < kDash;
            const float step = std::min(on ? kDash - in_period : kDashPeriod - in_period, len - t);
            if (on && step > 0.f)
                dl.AddLine(ImVec2(a.x + dx * t, a.y + dy * t), ImVec2(a.x + dx * (t + step), a.y + dy * (t + step)),
                           color, 1.f);
            t += std::max(step, 1e-4f);
        }
        walked += len;
    }
}

void draw_polyline(ImDrawList& dl, const std::vector<ViewPoint>& pts, ImU32 color, float width, bool closed = false) {
    if (pts.size() < 2) return;
    std::vector<ImVec2> v;
    v.reserve(pts.size());
    for (ViewPoint p : pts) v.push_back(im(p));
    dl.AddPolyline(v.data(), int(v.size()), color, closed ? ImDrawFlags_Closed : ImDrawFlags_None, width);
}

// The screen corners of the pixel rectangle a drag from s to p spans (the commits' own
// rounding); on a rotated view the preview stays the axis-parallel box of the two.
std::array<ViewPoint, 2> drag_box(ViewPoint s, ViewPoint p, bool constrain, bool shift, bool alt) {
    const Rect r = drag_rectangle(s, p, constrain && shift, constrain && alt);
    return {ViewPoint{float(r.x), float(r.y)}, ViewPoint{float(int64_t(r.x) + r.width), float(int64_t(r.y) + r.height)}};
}

// The ellipse inside the screen box a … b, 65 points from angle 0 round to 2π.
std::vector<ViewPoint> inscribed_ellipse(ViewPoint a, ViewPoint b) {
    std::vector<ViewPoint> ring;
    for (ImVec2 p : ui::rect_ellipse_points(ImVec2(a.x, a.y), ImVec2(b.x, b.y), 0, 64)) ring.push_back({p.x, p.y});
    return ring;
}

// Black outline, then white dashes over it, of the screen box with corners a and b.
void draw_box_preview(ImDrawList& dl, ViewPoint a, ViewPoint b) {
    const std::vector<ViewPoint> box = {a, {b.x, a.y}, b, {a.x, b.y}, a};
    draw_polyline(dl, box, kBlack, 1.f);
    draw_dashed_polyline(dl, box, kWhite);
}

// What the ants' screen points are worked out from: the view's mapping (zoom, pan,
// rotation, flip, the document's size) and the canvas's corner, as bytes.
std::vector<uint8_t> ant_mapping(const DocView& v, const CanvasRect& canvas) {
    const float numbers[] = {v.zoom,       v.pixels_per_point,   v.pan.x,        v.pan.y, v.view_angle,
                             canvas.min.x, canvas.min.y,         float(v.doc_width()), float(v.doc_height())};
    std::vector<uint8_t> bytes(sizeof numbers + 1);
    std::memcpy(bytes.data(), numbers, sizeof numbers);
    bytes.back() = v.flip ? 1 : 0;
    return bytes;
}

// The kept steps of a still view take at most this much memory; later steps are drawn afresh.
constexpr size_t kMostAntBytes = size_t(96) << 20;

// Below one screen pixel per document pixel a pixel shows several of the outline's runs:
// the chains are drawn thinned to within half a pixel of their course.
constexpr float kThinnedWithin = 0.5f;  // physical pixels

bool ants_thinned(const DocView& v) { return v.zoom < 1.f; }

// The outline's chains on the screen, thinned; a loop smaller than the tolerance keeps
// its farthest point, so that it still shows as a dot.
std::vector<std::vector<ViewPoint>> thinned_strokes(const DocView& v, const CanvasRect& canvas,
                                                    const std::vector<OutlineChain>& chains) {
    const DocumentToScreen map(v, canvas.min);
    const float tolerance = kThinnedWithin / std::max(v.pixels_per_point, 1e-6f);
    std::vector<std::vector<ViewPoint>> out;
    out.reserve(chains.size());
    std::vector<ViewPoint> screen;
    for (const OutlineChain& chain : chains) {
        screen.clear();
        for (const GridPoint p : chain.points) screen.push_back(map({float(p.x), float(p.y)}));
        std::vector<ViewPoint> thin = thin_polyline(screen, tolerance);
        if (chain.closed() && thin.size() < 3) {
            const ViewPoint a = screen.front();
            const auto far = std::max_element(screen.begin(), screen.end(), [&](ViewPoint p, ViewPoint q) {
                return std::hypot(p.x - a.x, p.y - a.y) < std::hypot(q.x - a.x, q.y - a.y);
            });
            thin = {a, *far, a};
        }
        out.push_back(std::move(thin));
    }
    return out;
}

size_t stroke_lines(const std::vector<std::vector<ViewPoint>>& strokes) {
    size_t lines = 0;
    for (const auto& s : strokes) lines += s.empty() ? 0 : s.size() - 1;
    return lines;
}

// The white lines and black dashes of the ants at `phase`.
std::vector<OverlaySegment> ant_shapes(const DocView& v, const CanvasRect& canvas, const std::vector<EdgeSegment>& segments,
                                       float phase) {
    std::vector<OverlaySegment> shapes;
    if (v.ant_pictures.strokes) {
        shapes.reserve(v.ant_pictures.stroke_lines * 2);
        for (const std::vector<ViewPoint>& stroke : *v.ant_pictures.strokes) push_dashed_chain(shapes, stroke, phase);
    } else {
        shapes.reserve(segments.size() * 2);
        const DocumentToScreen map(v, canvas.min);
        for (const EdgeSegment& e : segments) {
            const ViewPoint a = map({float(e.x0), float(e.y0)});
            const ViewPoint b = map({float(e.x1), float(e.y1)});
            shapes.push_back({a, b, kWhite});
            push_dashed_line(shapes, a.x, a.y, b.x, b.y, phase);
        }
    }
    return shapes;
}

void draw_ants(const DocView& v, ImDrawList& dl, const CanvasRect& canvas, const std::vector<EdgeSegment>& segments,
               float phase) {
    for (const OverlaySegment& s : ant_shapes(v, canvas, segments, phase)) dl.AddLine(im(s.a), im(s.b), s.color, 1.f);
}

// The ants of a step as one texture, drawn over the canvas in the pieces that hold them;
// none when the window cannot make one. Its pixels are those of the lines drawn by the
// program itself, shown texel for pixel.
std::optional<DocView::AntPictures::StepTexture> ant_step_texture(App& app, const DocView& v, const ImDrawList& dl,
                                                                  const CanvasRect& canvas,
                                                                  const std::vector<EdgeSegment>& segments, float phase) {
    const std::shared_ptr<platform::TextureHost>& host = app.canvas.textures;
    if (!host) return std::nullopt;
    const float scale = ImGui::GetIO().DisplayFramebufferScale.x;
    if (!(scale > 0.f) || ImGui::GetIO().DisplayFramebufferScale.y != scale) return std::nullopt;
    const ImVec4 clip = dl._ClipRectStack.empty() ? ImVec4(canvas.min.x, canvas.min.y, canvas.max.x, canvas.max.y)
                                                  : dl._ClipRectStack.back();
    const float cx0 = std::max(clip.x, canvas.min.x), cy0 = std::max(clip.y, canvas.min.y);
    const float cx1 = std::min(clip.z, canvas.max.x), cy1 = std::min(clip.w, canvas.max.y);
    DocView::AntPictures::StepTexture step;
    const std::optional<AntPicture> picture =
        draw_ant_picture(ant_shapes(v, canvas, segments, phase), scale, int(std::floor(cx0 * scale)),
                         int(std::floor(cy0 * scale)), int(std::ceil(cx1 * scale)), int(std::ceil(cy1 * scale)));
    if (!picture) return step;
    platform::TextureSampling sampling;
    sampling.nearest_magnify = sampling.nearest_minify = true;
    sampling.overlay = true;
    const platform::TextureHandle handle =
        host->create(uint32_t(picture->width), uint32_t(picture->height), picture->rgba.data(), sampling);
    if (!handle) return std::nullopt;
    step.texture = platform::OwnedTexture(host, handle);
    step.bytes = picture->rgba.size();
    // Cells of the picture holding ants, joined along each row of cells.
    constexpr int kCell = 32;
    const int w = picture->width, h = picture->height;
    const auto holds_ants = [&](int cx, int cy) {
        for (int y = cy * kCell; y < std::min(h, (cy + 1) * kCell); ++y)
            for (int x = cx * kCell; x < std::min(w, (cx + 1) * kCell); ++x)
                if (picture->rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]) return true;
        return false;
    };
    const int cols = (w + kCell - 1) / kCell, rows = (h + kCell - 1) / kCell;
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < cols;) {
            if (!holds_ants(cx, cy)) {
                ++cx;
                continue;
            }
            const int first = cx;
            while (cx < cols && holds_ants(cx, cy)) ++cx;
            const int x0 = first * kCell, x1 = std::min(w, cx * kCell), y0 = cy * kCell, y1 = std::min(h, (cy + 1) * kCell);
            step.pieces.push_back({float(picture->x + x0) / scale, float(picture->y + y0) / scale,
                                   float(picture->x + x1) / scale, float(picture->y + y1) / scale, float(x0) / float(w),
                                   float(y0) / float(h), float(x1) / float(w), float(y1) / float(h)});
        }
    return step;
}

const std::vector<OutlineChain>& outline_chains(DocView& v, const std::vector<EdgeSegment>& segments) {
    if (!v.ant_chains || v.ant_chains->tracing != v.outline_tracings)
        v.ant_chains = DocView::AntChains{v.outline_tracings, chain_edge_segments(segments)};
    return v.ant_chains->chains;
}

void draw_selection_edges(App& app, DocView& v, ImDrawList& dl, const CanvasRect& canvas, const Rect& visible) {
    const bool thinned = ants_thinned(v);
    // A window traces a large edge beside the frames (joining its runs there too when the
    // ants follow chains); a windowless run's frame shows the ants it asks for.
    const std::vector<EdgeSegment>& segments = v.selection_outline(
        visible, DocView::OutlineAsk{!app.run.settings_frozen, thinned ? kMostAntSegmentsToThin : 0});
    if (segments.size() > (thinned ? kMostAntSegmentsToThin : kMaxAntSegments)) return;
    const AntStep step = ant_step_at(app.canvas.overlay_clock ? ImGui::GetTime() : 0.0);
    // The ants of a still view repeat every eight steps: each step's primitives are kept
    // and appended again, the same bytes as drawing them afresh.
    DocView::AntPictures& kept = v.ant_pictures;
    std::vector<uint8_t> mapping = ant_mapping(v, canvas);
    const ui::DrawListLook look = ui::RecordedPrims::look_of(dl);
    if (kept.tracing != v.outline_tracings || kept.mapping != mapping || !(kept.look == look)) {
        kept = {};
        kept.tracing = v.outline_tracings;
        kept.mapping = std::move(mapping);
        kept.look = look;
        if (thinned) {
            kept.strokes = thinned_strokes(v, canvas, outline_chains(v, segments));
            kept.stroke_lines = stroke_lines(*kept.strokes);
        }
    }
    if (kept.strokes && kept.stroke_lines > kMaxAntSegments) return;
    // The ants keep moving while the pointer rests: the next frame when they step.
    app.want_frame_after(step.next_in);
    // A window shows each step from a texture; a windowless run's frame draws the lines.
    if (!app.run.settings_frozen && !kept.no_textures) {
        std::optional<DocView::AntPictures::StepTexture>& texture = kept.textures[size_t(step.phase) % kept.textures.size()];
        if (!texture) {
            texture = ant_step_texture(app, v, dl, canvas, segments, step.phase);
            if (texture && kept.bytes + texture->bytes > kMostAntBytes) texture.reset();
            if (texture) kept.bytes += texture->bytes;
            else kept.no_textures = true;  // drawn as lines from now on
        }
        if (texture) {
            const auto id = reinterpret_cast<ImTextureID>(texture->texture.handle());
            for (const DocView::AntPictures::StepTexture::Piece& p : texture->pieces)
                dl.AddImage(id, ImVec2(p.min_x, p.min_y), ImVec2(p.max_x, p.max_y), ImVec2(p.u0, p.v0), ImVec2(p.u1, p.v1));
            return;
        }
    }
    std::optional<ui::RecordedPrims>& picture = kept.steps[size_t(step.phase) % kept.steps.size()];
    if (picture) {
        picture->append_to(dl);
    } else {
        const ui::DrawListMark mark = ui::RecordedPrims::mark(dl);
        draw_ants(v, dl, canvas, segments, step.phase);
        picture = ui::RecordedPrims::since(dl, mark);
        if (picture && kept.bytes + picture->bytes() > kMostAntBytes) picture.reset();
        if (picture) kept.bytes += picture->bytes();
    }
}

void draw_drag_preview(App& app, const DocView& v, ImDrawList& dl, const CanvasRect& canvas,
                       const std::optional<ViewPoint>& pointer, const CanvasResponse& response) {
    const auto map = [&](ViewPoint p) { return to_screen(v, canvas, p); };
    const auto mapped = [&](const std::vector<ViewPoint>& pts) {
        std::vector<ViewPoint> out;
        out.reserve(pts.size());
        for (ViewPoint p : pts) out.push_back(map(p));
        return out;
    };
    const ToolDrag& drag = app.tool_input.tool_drag;
    if (const auto* lasso = std::get_if<drag::Lasso>(&drag)) {
        draw_polyline(dl, mapped(lasso->points), kWhite, 1.f);
        return;
    }
    if (const auto* heal = std::get_if<drag::HealStroke>(&drag)) {
        const float width = v.zoom / v.pixels_per_point * app.tool_options.brush[0];
        if (width > 0.f)
            draw_polyline(dl, mapped(heal->points), heal->remove ? ui::straight_rgba(255, 80, 160, 128) : IM_COL32(0, 0, 0, 115),
                          width);
        return;
    }
    if (!pointer) return;
    const ViewPoint p = *pointer;
    const bool shift = response.shift, alt = response.alt;
    if (const auto* m = std::get_if<drag::Marquee>(&drag)) {
        const auto box = drag_box(m->start, p, m->mode == SelectionMode::Replace, shift, alt);
        const ViewPoint a = map(box[0]), b = map(box[1]);
        if (!m->ellipse) return draw_box_preview(dl, a, b);
        draw_dashed_polyline(dl, inscribed_ellipse(a, b), kWhite);
    } else if (const auto* t = std::get_if<drag::ToolRect>(&drag)) {
        const auto box = drag_box(t->start, p, true, shift, alt);
        draw_box_preview(dl, map(box[0]), map(box[1]));
    } else if (const auto* g = std::get_if<drag::Gradient>(&drag)) {
        const ViewPoint a = map(g->start), b = map(p);
        dl.AddLine(im(a), im(b), kWhite, 1.5f);
        dl.AddCircleFilled(im(a), 3.f, kWhite);
    } else if (const auto* shape = std::get_if<drag::BasicShape>(&drag)) {
        const auto box = drag_box(shape->start, p, true, shift, alt);
        const ViewPoint a = map(box[0]), b = map(box[1]);
        if (shape->ellipse)
            draw_polyline(dl, inscribed_ellipse(a, b), kWhite, 1.f);
        else
            dl.AddRect(im(a), im(b), kWhite, 0.f, 0, 1.f);
    } else if (const auto* moved = std::get_if<drag::MoveSelectedPixels>(&drag)) {
        // The selection's box where the release would put it, offset by whole pixels.
        const std::optional<Rect> bounds = active_selection_bounds(app);
        if (!bounds) return;
        const float ox = float(round_to_i32(double(p.x) - double(moved->start.x)));
        const float oy = float(round_to_i32(double(p.y) - double(moved->start.y)));
        const ViewPoint a{float(bounds->x) + ox, float(bounds->y) + oy};
        const ViewPoint b{float(int64_t(bounds->x) + bounds->width) + ox, float(int64_t(bounds->y) + bounds->height) + oy};
        draw_box_preview(dl, map(a), map(b));
    } else if (const auto* outline = std::get_if<drag::Shape>(&drag)) {
        const std::optional<VecPath> path = shape_outline_for_drag(outline->tool, app.tools.shape, outline->start, p, shift, alt);
        if (!path) return;
        for (const SubPath& sub : path->subpaths) {
            std::vector<ViewPoint> ring;
            for (ViewPoint q : flatten_subpath(sub)) ring.push_back(map(q));
            if (ring.size() < 2) continue;
            draw_polyline(dl, ring, kBlack, 1.f, true);
            ring.push_back(ring.front());
            draw_dashed_polyline(dl, ring, kWhite);
        }
    }
}

bool is_brush_ring_tool(std::string_view tool) {
    static constexpr std::array<std::string_view, 20> kTools = {
        "brush", "pencil", "eraser", "heal", "blur", "burn", "sharpen", "smudge", "dodge", "sponge", "clone_stamp",
        "mixer_brush", "art_history", "history_brush", "pattern_stamp", "spot_heal", "remove", "quick_select",
        "color_replacement", "background_eraser"};
    return std::find(kTools.begin(), kTools.end(), tool) != kTools.end();
}

void draw_brush_ring(App& app, const DocView& v, ImDrawList& dl, const std::optional<ViewPoint>& hover) {
    // A running transform or warp owns the pointer: no ring over its frame.
    if (free_transform_running(app) || warp_running(app)) return;
    const bool brush_tool = app.canvas.flags.show_brush_preview && is_brush_ring_tool(app.tools.tool);
    if (!brush_tool && !liquify_edit_open(app)) return;
    const BrushResize& resize = app.canvas.brush_resize;
    const std::optional<ViewPoint> centre = resize.active ? std::optional<ViewPoint>(resize.start) : hover;
    if (!centre) return;
    const float r = std::max(v.zoom / v.pixels_per_point * app.tool_options.brush[0] * 0.5f, 1.5f);
    const ImVec2 c = im(*centre);
    if (resize.active) {
        const ImU32 red = ui::straight_rgba(255, 0, 0, 90);
        dl.AddCircleFilled(c, r, halved(red));
        dl.AddCircleFilled(c, std::max(app.tool_options.brush[1], 0.05f) * r, red);
    }
    dl.AddCircle(c, r + 0.5f, kBlack, 0, 1.f);
    dl.AddCircle(c, r, kWhite, 0, 1.f);
}

}  // namespace

AntStep ant_step_at(double clock) {
    constexpr double kStepsPerSecond = 8.0;  // one point each
    constexpr double kPastTheStep = 0.002;   // so that the frame falls after the step
    const double step = std::floor(clock * kStepsPerSecond);
    return {float(std::fmod(step, kDashPeriod)), (step + 1.0) / kStepsPerSecond - clock + kPastTheStep};
}

namespace {

// The black dashes of a → b (`len` long) where `rhythm` is how far into the 8-point
// period a lies.
void push_dashes(std::vector<OverlaySegment>& out, float x0, float y0, float x1, float y1, float len, float rhythm) {
    const float dx = (x1 - x0) / len, dy = (y1 - y0) / len;
    for (float t = -std::fmod(rhythm, kDashPeriod); t < len; t += kDashPeriod) {
        const float from = std::max(t, 0.f), to = std::isnan(len) ? t + kDash : std::min(t + kDash, len);
        if (to > from) out.push_back({{x0 + dx * from, y0 + dy * from}, {x0 + dx * to, y0 + dy * to}, kBlack});
    }
}

}  // namespace

void push_dashed_line(std::vector<OverlaySegment>& out, float x0, float y0, float x1, float y1, float phase) {
    const float len = std::hypot(x0 - x1, y0 - y1);
    if (len < 0.5f) return;
    push_dashes(out, x0, y0, x1, y1, len, x0 + y0 + phase);
}

void push_dashed_chain(std::vector<OverlaySegment>& out, const std::vector<ViewPoint>& points, float phase) {
    float walked = 0.f;
    for (size_t i = 1; i < points.size(); ++i) {
        const ViewPoint a = points[i - 1], b = points[i];
        out.push_back({a, b, kWhite});
        const float len = std::hypot(a.x - b.x, a.y - b.y);
        if (len > 0.f) push_dashes(out, a.x, a.y, b.x, b.y, len, walked + phase);
        walked += len;
    }
}

ViewPoint overlay_point_on_screen(const DocView& view, const CanvasRect& canvas, ViewPoint point) {
    return view_document_to_screen(Quad{point, point, point, point}, view, canvas.min)[0];
}

void draw_canvas_overlays(App& app, ImDrawList& dl, const CanvasRect& canvas, const CanvasResponse& response) {
    DocView* v = app.active_view();
    if (!v || !v->session) return;
    dl.PushClipRect(im(canvas.min), im(canvas.max), true);

    // The selection's edges, then the guides, slices and layer edges over them (the grids
    // were drawn with the picture).
    const std::optional<Rect> visible = visible_document_rect(*v, canvas);
    if (visible && v->session->has_selection() && app.canvas.flags.show_selection_edges)
        draw_selection_edges(app, *v, dl, canvas, *visible);
    draw_view_overlays(app, *v, dl, canvas, OverlayView::Active);

    // The pointer in document pixels, snapped as the tool's commit will snap it.
    const std::optional<ViewPoint> hover = response.hovered ? response.hover_pos : std::nullopt;
    std::optional<ViewPoint> pointer;
    if (hover)
        pointer = snap_tool_point(*v, SnapSwitches{app.run.settings.view, app.canvas.flags.show_grid}, app.tools.tool,
                                  view_screen_point_to_document(*v, canvas.min, *hover));
    draw_drag_preview(app, *v, dl, canvas, pointer, response);
    draw_crop_frames(app, *v, dl, canvas);
    draw_color_samplers(*v, dl, canvas);
    if (app.tools.tool == "note" || app.canvas.flags.show_notes) draw_notes(*v, dl, canvas);
    draw_target_path(app, *v, dl, canvas);

    if (const auto& lasso = app.tool_input.polygon_lasso; lasso && !lasso->points.empty()) {
        std::vector<ViewPoint> line;
        for (ViewPoint p : lasso->points) line.push_back(to_screen(*v, canvas, p));
        if (hover) line.push_back(*hover);
        draw_polyline(dl, line, kWhite, 1.f);
    }
    // The running free transform's box, the warp's mesh, Liquify's freeze mask and brush.
    draw_transform_overlays(app, *v, dl, canvas);
    draw_liquify_overlays(app, *v, dl, canvas, response);
    if (app.tools.tool == "ruler") draw_ruler_line(*v, dl, canvas);
    if (app.canvas.flags.show_count) draw_count_marks(*v, dl, canvas);
    draw_brush_ring(app, *v, dl, hover);
    // The tool's own cursor, painted where the system one is hidden.
    if (hover && app.tool_input.cursor) draw_custom_cursor(dl, *hover, *app.tool_input.cursor);
    dl.PopClipRect();
}

}  // namespace orvane
