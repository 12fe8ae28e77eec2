#include "tools/tool_input.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <variant>

#include "app/history_walk.h"
#include "app/app.h"
#include "base/numeric.h"
#include "canvas/guide_snapping.h"
#include "canvas/view_geometry.h"
#include "platform/system.h"
#include "selection/mask_reads.h"
#include "selection/selection_modifiers.h"
#include "tools/guide_input.h"
#include "tools/measure_tools.h"
#include "tools/move_tool.h"
#include "tools/note_tool.h"
#include "tools/paint_strokes.h"
#include "tools/selection_commits.h"
#include "tools/rotate_view_input.h"
#include "tools/tool_commits.h"
#include "tools/tool_cursor.h"
#include "tools/tool_entry_points.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

constexpr std::array<std::string_view, 8> kPenTools = {"pen",           "curvature_pen", "freeform_pen",
                                                       "direct_select", "path_select",   "add_anchor",
                                                       "delete_anchor", "convert_point"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& list, const std::string& id) {
    for (std::string_view s : list)
        if (s == id) return true;
    return false;
}

const char* flag(bool b) { return b ? "true" : "false"; }

std::string point_text(const std::optional<ViewPoint>& p) {
    if (!p) return "None";
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", double(p->x), double(p->y));
    return buf;
}

// The tools of step 7 take the whole input; true when one did.
bool route_to_own_tool(App& app, const std::string& tool, const CanvasRect& canvas, const CanvasResponse& r) {
    if (listed(kPenTools, tool)) return pen_tool_input(app, canvas, r, tool), true;
    if (tool == "crop") return crop_tool_input(app, canvas.min, r), true;
    if (tool == "note") return note_tool_input(app, canvas.min, r), true;
    if (tool == "perspective_crop") return perspective_crop_input(app, canvas.min, r), true;
    if (tool == "rotate_view") return rotate_view_input(app, canvas.min, r), true;
    if (tool == "color_sampler") return color_sampler_input(app, canvas.min, r), true;
    if (tool == "ruler" || tool == "count") return measure_tool_input(app, canvas, r, tool), true;
    if (tool.rfind("type", 0) == 0) return type_tool_input(app, canvas, r, tool), true;
    return false;
}

// The document point under a screen point, snapped for the tool.
ViewPoint tool_point(App& app, const DocView& view, const CanvasRect& canvas, const std::string& tool, ViewPoint screen) {
    const ViewPoint p = view_screen_point_to_document(view, canvas.min, screen);
    return snap_tool_point(view, SnapSwitches{app.run.settings.view, app.canvas.flags.show_grid}, tool, p);
}

int32_t floor_i32(float v) { return std::isnan(v) ? 0 : saturate_cast<int32_t>(std::floor(double(v))); }

// The record a drag of the tool starts, the phase's ToolDrag tags in order.
ToolDrag start_drag(App& app, DocView& view, const std::string& tool, ViewPoint start, ViewPoint screen_start,
                    ModifierFlags mods) {
    const SelectionMode mode = selection_mode_from(mods);
    if (tool == "hand") return drag::Pan{view.pan, screen_start};
    if (tool == "marquee_rect" || tool == "marquee_ellipse") return drag::Marquee{mode, tool == "marquee_ellipse", start};
    if (tool == "lasso" || tool == "lasso_magnetic") return drag::Lasso{mode, tool == "lasso_magnetic", {start}};
    if (tool == "slice" || tool == "frame" || tool == "artboard" || tool == "object_select")
        return drag::ToolRect{tool, start};
    if (tool == "patch" || tool == "content_aware_move") {
        const std::optional<Rect> sel = active_selection_bounds(app);
        if (sel && sel->contains(saturate_cast<int32_t>(double(start.x)), saturate_cast<int32_t>(double(start.y))))
            return drag::MoveSelectedPixels{tool == "content_aware_move", start};
        return drag::Lasso{mode, false, {start}};
    }
    if (tool == "remove") return drag::HealStroke{true, {start}};
    if (tool == "spot_heal" && app.tool_input.spot_heal_type != 1) return drag::HealStroke{false, {start}};
    if (tool == "quick_select") {
        const bool modified = (mods & (kModShift | kModAlt)) != 0;
        const bool subtract = modified ? (mods & kModAlt) != 0 : app.tool_options.quick_select_mode == 2;
        // A stroke with no modifier in "New Selection" starts afresh, then adds.
        if (!modified && app.tool_options.quick_select_mode == 0) {
            if (EditSession* session = edit_session_of(view)) stash_and_clear_selection(*session);
            app.tool_options.quick_select_mode = 1;
        }
        const drag::QuickSelect record{subtract, floor_i32(start.x), floor_i32(start.y)};
        run_quick_selection_step(app, record.x, record.y, record.subtract, false);
        return record;
    }
    if (tool == "move") {
        if (auto moved = begin_move_drag(app, start, mods)) return *moved;
        return drag::None{};
    }
    if (paints_through_brush_engine(tool, app.tool_input.spot_heal_type)) {
        if ((tool == "heal" || tool == "clone_stamp") && (mods & kModAlt)) return drag::None{};
        if (auto refused = begin_paint_stroke(app, tool, start)) {
            app.queue_message(*refused);
            return drag::None{};
        }
        return drag::PaintStroke{};
    }
    if (tool == "gradient") return drag::Gradient{start};
    if (tool == "rectangle" || tool == "ellipse") return drag::BasicShape{tool == "ellipse", start};
    if (tool == "line" || tool == "polygon" || tool == "triangle" || tool == "custom_shape") return drag::Shape{tool, start};
    return drag::None{};
}

void grow_path(std::vector<ViewPoint>& points, ViewPoint p) {
    if (points.empty() || std::fabs(p.x - points.back().x) + std::fabs(p.y - points.back().y) > 0.5f)
        points.push_back(p);
}

// One frame of the drag under way, by its record (whatever tool is in effect now).
void step_drag(App& app, DocView& view, ToolDrag& record, ViewPoint at, ViewPoint screen, ModifierFlags mods) {
    std::visit(
        [&](auto& d) {
            using D = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<D, drag::Pan>) {
                view.pan = {d.pan_at_start.x + (screen.x - d.screen_start.x), d.pan_at_start.y + (screen.y - d.screen_start.y)};
            } else if constexpr (std::is_same_v<D, drag::Lasso> || std::is_same_v<D, drag::HealStroke>) {
                grow_path(d.points, at);
            } else if constexpr (std::is_same_v<D, drag::QuickSelect>) {
                const int32_t x = floor_i32(at.x), y = floor_i32(at.y);
                if (x != d.x || y != d.y) {
                    d.x = x;
                    d.y = y;
                    run_quick_selection_step(app, x, y, d.subtract, false);
                }
            } else if constexpr (std::is_same_v<D, drag::MoveLayers>) {
                move_drag_step(app, d, at, mods);
            } else if constexpr (std::is_same_v<D, drag::PaintStroke>) {
                paint_stroke_step(app, at);
            }
        },
        record);
}

bool follows_every_point(const ToolDrag& record) {
    return std::holds_alternative<drag::PaintStroke>(record) || std::holds_alternative<drag::Lasso>(record) ||
           std::holds_alternative<drag::HealStroke>(record);
}

void generic_tool_input(App& app, DocView& view, const CanvasRect& canvas, const CanvasResponse& r,
                        const std::string& tool) {
    ToolInputState& ti = app.tool_input;
    const ModifierFlags mods = modifier_flags(r.shift, r.alt, r.ctrl);
    if (r.hovered) {
        if (tool == "hand" && std::holds_alternative<drag::Pan>(ti.tool_drag)) {
            show_tool_cursor(app, CursorKind::system(SystemCursor::Grabbing));
        } else {
            CursorKind kind = tool_cursor_kind(tool, r.alt);
            if (kind.tag == CursorTag::Brush && !app.canvas.flags.show_brush_preview) kind = CursorKind::of(CursorTag::Plus);
            show_tool_cursor(app, kind);
        }
    }
    if (platform::env_var("OV_DEBUG")) std::fprintf(stderr, "%s\n", tool_trace_line(canvas, r).c_str());

    const std::optional<ViewPoint> screen = r.interact_pos ? r.interact_pos : r.hover_pos;
    if (!screen) {
        // A release without a position still ends its drag, or the stroke and the move
        // it holds would stay open.
        if (r.drag_stopped && ti.last_point) {
            ToolDrag ended = std::move(ti.tool_drag);
            ti.tool_drag = drag::None{};
            handle_shape_selection_tools(app, std::move(ended), *ti.last_point, mods);
        }
        return;
    }
    const ViewPoint at = tool_point(app, view, canvas, tool, *screen);
    ti.last_point = at;

    if (tool == "lasso_polygon") {
        if (r.double_clicked) {
            commit_pending_tool(app);
        } else if (r.clicked) {
            if (ti.polygon_lasso) ti.polygon_lasso->points.push_back(at);
            else ti.polygon_lasso = PolygonLasso{{at}, selection_mode_from(mods)};
        }
        return;
    }
    if (r.drag_started) {
        const ViewPoint screen_start = r.press_origin ? *r.press_origin : *screen;
        const ViewPoint start = tool_point(app, view, canvas, tool, screen_start);
        ti.tool_drag = drag::None{};
        ti.tool_drag = start_drag(app, view, tool, start, screen_start, mods);
    }
    // The start may have closed the view's document; look it up again.
    DocView* active = app.active_view();
    if (!active) return;
    if (r.dragged) {
        // A stroke or a path follows every point the pointer passed since the last frame,
        // not only where it is now.
        if (follows_every_point(ti.tool_drag))
            for (const Point2f& p : app.input.pointer_trail) {
                const ViewPoint passed{p.x, p.y};
                step_drag(app, *active, ti.tool_drag, tool_point(app, *active, canvas, tool, passed), passed, mods);
            }
        step_drag(app, *active, ti.tool_drag, at, *screen, mods);
    }
    if (r.drag_stopped) {
        ToolDrag ended = std::move(ti.tool_drag);
        ti.tool_drag = drag::None{};
        handle_shape_selection_tools(app, std::move(ended), at, mods);
    } else if (r.clicked) {
        handle_fill_retouch_tools(app, tool, at, mods);
    }
}

}  // namespace

std::optional<Rect> active_selection_bounds(const App& app) {
    const DocView* v = app.active_view();
    const Document* doc = v && v->session ? v->session->document() : nullptr;
    if (!doc || !doc->selection) return std::nullopt;
    return mask_nonzero_bounds(*doc->selection, Rect{0, 0, saturate_cast<int32_t>(double(doc->width)),
                                                    saturate_cast<int32_t>(double(doc->height))});
}

std::string effective_tool(const std::string& active_tool, const CanvasResponse& r) {
    if (r.space_down && !r.keyboard_focus_elsewhere) return r.alt || r.ctrl ? "zoom" : "hand";
    if (r.middle_down) return "hand";
    return active_tool;
}

std::string tool_trace_line(const CanvasRect& c, const CanvasResponse& r) {
    char rect[96];
    std::snprintf(rect, sizeof rect, "[(%g, %g) - (%g, %g)]", double(c.min.x), double(c.min.y), double(c.max.x),
                  double(c.max.y));
    std::string line = std::string("canvas ") + rect;
    line += std::string(" hovered ") + flag(r.hovered);
    line += std::string(" pressed ") + flag(r.pointer_down);
    line += std::string(" started ") + flag(r.drag_started);
    line += std::string(" dragged ") + flag(r.dragged);
    line += std::string(" stopped ") + flag(r.drag_stopped);
    line += std::string(" clicked ") + flag(r.clicked);
    line += " ptr " + point_text(r.latest_pointer);
    return line;
}

void handle_tool_input(App& app, const CanvasRect& canvas, const CanvasResponse& r) {
    app.tool_input.cursor.reset();
    // A press sees a released move as its own step.
    if (r.primary_pressed || r.clicked || r.double_clicked || r.drag_started) {
        finish_released_move(app, true);
        finish_history_walk(app, true);  // and the state an undo under way goes to
    }
    if (app.tools.tool == "note" || app.canvas.flags.show_notes) restore_document_notes(app);
    const std::string tool = effective_tool(app.tools.tool, r);
    const bool hand_over_active = tool == "hand" && app.tools.tool != "hand";
    if (warp_running(app) && !hand_over_active) return warp_tool_input(app, canvas, r);
    if (free_transform_running(app) && !hand_over_active) return free_transform_input(app, canvas, r);
    if (!app.docs.documents.empty() && !type_edit_open(app) && handle_guide_input(app, canvas, r, tool)) return;
    if (route_to_own_tool(app, tool, canvas, r)) return;
    if (liquify_edit_open(app) && tool != "hand") {
        if (r.hovered) {
            show_tool_cursor(app, CursorKind::system(SystemCursor::None));
            app.tool_input.cursor.reset();
        }
        return liquify_brush_input(app, canvas, r);
    }
    DocView* view = app.active_view();
    if (!view) return;
    generic_tool_input(app, *view, canvas, r, tool);
}

}  // namespace orvane
