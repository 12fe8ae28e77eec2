/*
 * Turns pointer and key input into changes of the crop box in `app.crop`, and the box into a
 * change of the canvas. `crop_tool_input` makes sure a box exists, then handles cursor,
 * double-click, drag start, movement and release in that order. `drag_kind` tells how the four
 * points `drag_a` to `drag_d` are to be read, and they hold the state at the press, so movement is
 * measured from there. Committing builds the work from the box, runs it here or hands it over,
 * then drops the box so that `reset_crop_box` lays out a new one.
 */
#include "tools/crop_tool.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/canvas_change_work.h"
#include "base/numeric.h"
#include "canvas/view_geometry.h"
#include "image/canvas_commands.h"
#include "image/crop.h"
#include "tools/crop_box.h"
#include "tools/tool_cursor.h"
#include "tools/tool_entry_points.h"
#include "tools/tool_input.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

// Names the layout a box was made for; a view without a session has none, and so gets no box.
std::optional<CropLayoutKey> layout_key_of(const DocView& view) {
    if (!view.session) return std::nullopt;
    return CropLayoutKey{view.view_id, view.doc_width(), view.doc_height()};
}

// `sx` and `sy` tell which side the handle is on, 0 being the middle of that axis. Equal signs are
// the top left and bottom right corners, so (1, 1) gives NwSe and (1, -1) gives NeSw.
SystemCursor resize_cursor(int sx, int sy) {
    if (sx == 0) return SystemCursor::ResizeVertical;
    if (sy == 0) return SystemCursor::ResizeHorizontal;
    return sx == sy ? SystemCursor::ResizeNwSe : SystemCursor::ResizeNeSw;
}

void show_hover_cursor(App& app, const CropState& s, ViewPoint p, float zoom_ratio) {
    // A running drag wins over whatever lies under the pointer. After it the order is handle,
    // inside, outside, as in `start_crop_drag`, so the cursor announces what a press would do.
    if (s.drag_kind != CropDragKind::None) return show_tool_cursor(app, CursorKind::system(SystemCursor::Grabbing));
    if (const auto h = hit_test_crop_handles(s, p, zoom_ratio))
        return show_tool_cursor(app, CursorKind::system(resize_cursor(h->first, h->second)));
    if (crop_box_contains(s, p))
        return show_tool_cursor(app, s.untouched ? tool_cursor_kind("crop", false) : CursorKind::system(SystemCursor::Move));
    show_tool_cursor(app, CursorKind::of(CursorTag::Rotate));
}

// Chooses the kind of drag from the press and saves what it starts from. The box must exist. `p`
// is the press in document pixels, `screen_press` the same point on the screen, which only the
// image move needs because its pan shifts the document under the pointer.
void start_crop_drag(CropState& s, const DocView& view, ViewPoint p, ViewPoint screen_press, float zoom_ratio) {
    const CropBox b = *s.box;
    // The corners at the press. The image move below puts the pan into `drag_b` and the top left
    // corner into `drag_c`; `drag_d` stays the bottom right corner.
    s.drag_b = {b.x0, b.y0};
    s.drag_c = {b.x1, b.y1};
    s.drag_d = {b.x1, b.y1};
    if (const auto h = hit_test_crop_handles(s, p, zoom_ratio)) {
        s.drag_kind = CropDragKind::Resize;
        // For a resize this point is no position but the signs of the handle.
        s.drag_a = {float(h->first), float(h->second)};
    } else if (crop_box_contains(s, p)) {
        s.drag_a = p;
        // Only an upright automatic box may be replaced by drawing; once it was edited or turned,
        // a drag inside moves something instead.
        if (s.angle == 0.f && s.untouched) {
            s.drag_kind = CropDragKind::NewBox;
        } else if (s.classic_mode) {
            s.drag_kind = CropDragKind::MoveBox;
        } else {
            s.drag_kind = CropDragKind::MoveImage;
            s.drag_a = screen_press;
            s.drag_b = view.pan;
            s.drag_c = {b.x0, b.y0};
        }
    } else {
        const ViewPoint c = crop_box_centre(b);
        s.drag_kind = CropDragKind::Rotate;
        // Holds two angles, not a point: the pointer's direction from the centre in degrees and
        // the box's angle at the press. A press straight to the right of the centre gives 0.
        s.drag_a = {std::atan2(p.y - c.y, p.x - c.x) * 57.29578f, s.angle};
    }
}

// The image follows the pointer while the box stays where it is on the screen.
void move_image(CropState& s, DocView& view, ViewPoint screen, bool shift, float zoom_ratio) {
    ViewPoint d{screen.x - s.drag_a.x, screen.y - s.drag_a.y};
    // Shift keeps the larger direction only, and a tie goes to the horizontal one.
    if (shift) d = std::fabs(d.x) >= std::fabs(d.y) ? ViewPoint{d.x, 0.f} : ViewPoint{0.f, d.y};
    d = {d.x / zoom_ratio, d.y / zoom_ratio};
    // An upright box moves by whole pixels, so edges that lie on pixels stay there. At a zoom
    // ratio of 2, 31 points to the right are 15.5 pixels, rounded to 16: the box goes 16 to the
    // left and the pan 32 to the right.
    if (s.angle == 0.f) d = {std::round(d.x), std::round(d.y)};
    const float w = s.drag_d.x - s.drag_c.x, h = s.drag_d.y - s.drag_c.y;
    s.untouched = false;
    s.box = CropBox{s.drag_c.x - d.x, s.drag_c.y - d.y, s.drag_c.x - d.x + w, s.drag_c.y - d.y + h};
    // Takes the rounded distance, not the pointer's, or the box would shift on the screen against
    // the image's step.
    view.pan = {s.drag_b.x + zoom_ratio * d.x, s.drag_b.y + zoom_ratio * d.y};
}

void stop_crop_drag(App& app, const DocView& view) {
    CropState& s = app.crop;
    // A new box narrower or lower than 2 pixels is taken as a mere click, and the automatic box
    // comes back.
    if (s.drag_kind == CropDragKind::NewBox &&
        (!s.box || s.box->x1 - s.box->x0 < 2.f || s.box->y1 - s.box->y0 < 2.f))
        fit_crop_box(s, view.doc_width(), view.doc_height(), active_selection_bounds(app));
    normalise_crop_box(s);
    s.drag_kind = CropDragKind::None;
}

int32_t rounded_i32(float v) { return saturate_cast<int32_t>(std::round(double(v))); }
uint32_t rounded_size(float v) {
    const double r = std::round(double(v));
    // Written as a negation so that NaN gives 0 too, like zero and negative sizes.
    if (!(r > 0.0)) return 0;
    // Converting a larger double to `uint32_t` would be undefined, hence the limit first.
    return r >= 4294967295.0 ? std::numeric_limits<uint32_t>::max() : uint32_t(r);
}

// The crop the box asks for, as work apart from its recording (image/canvas_change.h).
Result<CanvasChangeWork> crop_work(App& app, const EditSession& session, const CropState& s) {
    const CropBox& b = *s.box;
    const float w = b.x1 - b.x0, h = b.y1 - b.y0;
    const std::array<float, 3>& bg = app.tools.background;
    // A turned box is described by centre, size and angle. `delete_cropped_pixels` plays no part
    // on this path, and any fill choice but 0 just leaves the background off.
    if (s.angle != 0.f) {
        const ViewPoint c = crop_box_centre(b);
        RotatedCropFill fill;
        fill.fill_background = s.fill_choice == 0;
        fill.red = bg[0];
        fill.green = bg[1];
        fill.blue = bg[2];
        return crop_canvas_work(session, c.x, c.y, saturate_cast<int32_t>(double(rounded_size(w))),
                                saturate_cast<int32_t>(double(rounded_size(h))), s.angle, fill);
    }
    // The size is rounded from the width and height, not from the far edges: 10.4 to 20.6 gives x
    // 10 and width 10.
    const CropRect rect{rounded_i32(b.x0), rounded_i32(b.y0), rounded_size(w), rounded_size(h)};
    const float W = float(session.document.width), H = float(session.document.height);
    // Tests the box before rounding. Inside the canvas no new area arises, so no fill is passed; a
    // box that reaches beyond it goes on to the path with a fill.
    if (b.x0 >= 0.f && b.x1 <= W && b.y0 >= 0.f && b.y1 <= H)
        return crop_to_rect_work(session,
                                 Rect{rect.x, rect.y, saturate_cast<int32_t>(double(rect.width)),
                                      saturate_cast<int32_t>(double(rect.height))},
                                 s.delete_cropped_pixels);
    CropFill fill;
    // Choice 1 leaves the fill as it is constructed.
    if (s.fill_choice == 0) fill = CropFill{CropFill::Kind::Color, bg[0], bg[1], bg[2]};
    if (s.fill_choice == 2) fill.kind = CropFill::Kind::ContentAware;
    return crop_document_work(session, rect, s.delete_cropped_pixels, fill);
}

}  // namespace

// A zoom of 3 on a display with 2 pixels per point gives 1.5. The lower limit matters because
// `move_image` divides by the result.
float crop_zoom_ratio(const DocView& view) { return std::max(view.zoom / view.pixels_per_point, 0.001f); }

void reset_crop_box(App& app) {
    if (app.tools.tool != "crop") return;
    const DocView* view = app.active_view();
    const std::optional<CropLayoutKey> key = view ? layout_key_of(*view) : std::nullopt;
    if (!key) return;
    // Keeps an edited box across calls while view and canvas size stay the same; a changed
    // selection alone does not move it. There is one box for the whole app, so going to another
    // view replaces it.
    if (app.crop.box && app.crop.layout_key == key) return;
    fit_crop_box(app.crop, key->width, key->height, active_selection_bounds(app));
    app.crop.layout_key = key;
}

void commit_crop(App& app) {
    // Looked up anew on each call, since the wait below may call this function again later, when
    // the view or the box can be another.
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    CropState& s = app.crop;
    if (!session || !s.box) return;
    const CropBox b = *s.box;
    const float W = float(session->document.width), H = float(session->document.height);
    // The upright box over the whole canvas would change nothing, so no history step is made and
    // the box stays.
    if (b == CropBox{0.f, 0.f, W, H} && s.angle == 0.f) return;
    if (b.x1 - b.x0 < 1.f || b.y1 - b.y0 < 1.f) return;
    // A crop asked for while another change of the canvas is worked out waits for it.
    if (wait_for_canvas_work(app, [&app] { commit_crop(app); })) return;
    Result<CanvasChangeWork> work = crop_work(app, *session, s);
    const uint64_t view_id = view->view_id;
    // Holds the view's id, not a pointer, and looks it up when it runs; if the document has gone
    // by then, nothing happens.
    const auto fit = [&app, view_id] {
        if (const std::optional<size_t> index = app.index_of_view(view_id))
            app.docs.documents[*index].fit_on_screen(app.layout.canvas_size[0], app.layout.canvas_size[1]);
    };
    if (canvas_change_goes_apart(app, *view)) {
        start_canvas_change_work(app, *view, "Crop", std::move(work), fit);
        // The box goes without waiting for the result. If the canvas size changes later, the
        // layout key no longer fits and the next reset lays the box out again.
        s.box.reset();
        s.drag_kind = CropDragKind::None;
        reset_crop_box(app);
        return;
    }
    const size_t before = session->history.undo_count();
    const Status done = run_canvas_change(*session, std::move(work));
    // The count after minus the count before, held at 0 if the history got shorter, since the
    // unsigned difference would wrap. From 5 to 7 gives 2 steps, which are merged into one.
    const size_t recorded = session->history.undo_count() - std::min(before, session->history.undo_count());
    if (done.ok() && recorded > 1) session->merge_last_steps(recorded, "Crop");
    if (done.ok()) {
        view->mark_changed();
        view->fit_on_screen(app.layout.canvas_size[0], app.layout.canvas_size[1]);
    } else {
        app.queue_message(done.error().user_message());
    }
    // Done after a failure as well, so the user starts again from the automatic box.
    s.box.reset();
    s.drag_kind = CropDragKind::None;
    reset_crop_box(app);
}

void cancel_crop(App& app) {
    // Emptying the box is what gets `reset_crop_box` past its early return.
    app.crop.box.reset();
    app.crop.drag_kind = CropDragKind::None;
    reset_crop_box(app);
}

bool nudge_crop(App& app, int dx, int dy, bool shift) {
    DocView* view = app.active_view();
    CropState& s = app.crop;
    if (app.tools.tool != "crop" || !view || !s.box) return false;
    const float step = shift ? 10.f : 1.f, mx = float(dx) * step, my = float(dy) * step;
    CropBox& b = *s.box;
    if (s.classic_mode) {
        b = CropBox{b.x0 + mx, b.y0 + my, b.x1 + mx, b.y1 + my};
    } else {
        const float zr = crop_zoom_ratio(*view);
        b = CropBox{b.x0 - mx, b.y0 - my, b.x1 - mx, b.y1 - my};
        // The pan makes up for the box's move, so the box stays put on the screen. With Shift,
        // `dx` 1 and a zoom ratio of 2, the box goes 10 pixels to the left and the pan 20 points
        // to the right.
        view->pan = {view->pan.x + zr * mx, view->pan.y + zr * my};
    }
    s.untouched = false;
    return true;
}

void crop_tool_input(App& app, ViewPoint origin, const CanvasResponse& r) {
    reset_crop_box(app);
    DocView* view = app.active_view();
    if (!view || !view->session) return;
    CropState& s = app.crop;
    const float zr = crop_zoom_ratio(*view);
    const std::optional<ViewPoint> screen = r.interact_pos ? r.interact_pos : r.hover_pos;
    // Set exactly when `screen` is, which is why the movement step below may read `*p` after
    // testing only `screen`.
    const std::optional<ViewPoint> p =
        screen ? std::optional(view_screen_point_to_document(*view, origin, *screen)) : std::nullopt;
    if (r.hovered && p) show_hover_cursor(app, s, *p, zr);
    // Returns at once, as the commit may have dropped the box and laid out another.
    if (r.double_clicked && p && crop_box_contains(s, *p)) return commit_crop(app);
    if (r.drag_started && s.box && screen) {
        // A drag is reported only after the pointer has moved a little, so the press point decides
        // which handle or area was meant.
        const ViewPoint press = r.press_origin ? *r.press_origin : *screen;
        start_crop_drag(s, *view, view_screen_point_to_document(*view, origin, press), press, zr);
    }
    // Cancel and commit set the kind to None, so the rest of a drag they interrupt is ignored
    // until a new one starts.
    if (r.dragged && screen && s.box && s.drag_kind != CropDragKind::None) {
        if (s.drag_kind == CropDragKind::MoveImage) move_image(s, *view, *screen, r.shift, zr);
        else step_crop_drag(s, CropDragInput{*p, r.shift, r.alt, view->doc_width(), view->doc_height()});
    }
    // Comes last, so that movement in the frame of the release still counts.
    if (r.drag_stopped && s.box && s.drag_kind != CropDragKind::None) stop_crop_drag(app, *view);
}

}  // namespace orvane
