/*
 * Runs one Liquify session at a time, its state held in app.liquify. begin_liquify fills that
 * state once the core has accepted the active layer; liquify_brush_input then turns the pointer
 * into dabs through plan_liquify_dabs and hands them to the core, setting warp_changed or
 * mask_changed by mode. draw_liquify_overlays rebuilds the red mask picture when mask_changed is
 * set, and finish_liquify ends the session. The state names its window by view_id, so the view is
 * looked up anew and may turn out to be closed.
 */
#include "tools/liquify_session.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "canvas/document_windows.h"
#include "canvas/view_geometry.h"
#include "layers/pixel_edit_guard.h"
#include "paint/liquify.h"
#include "platform/system.h"
#include "tools/freeze_overlay.h"
#include "tools/tool_entry_points.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

// The dividing line between the modes: those below it warp pixels and set warp_changed, those from
// it on paint the mask and set mask_changed.
constexpr uint32_t kFreezeMaskMode = 5;
// Used both for spacing the repeated dabs and for asking for the next frame, so the two stay in
// step.
constexpr double kRepeatSeconds = 0.05;

bool works_in_place(uint32_t mode) { return mode >= 2 && mode <= 4; }  // Twirl, Pucker, Bloat

DocView* liquify_view(App& app) {
    if (!app.liquify) return nullptr;
    const std::optional<size_t> index = app.index_of_view(app.liquify->view_id);
    if (!index) return nullptr;
    // The session's window takes its document when another window of it holds it.
    take_document_into_view(app.docs.documents, *index);
    return &app.docs.documents[*index];
}

// The freeze mask as a red picture: a fully frozen pixel is red at 127 of 255.
void rebuild_freeze_overlay(App& app, const EditSession& session) {
    LiquifyToolState& st = *app.liquify;
    // Cleared before the steps that may give up, so a missing mask or a failed texture is not
    // tried again every frame, only after the next mask change.
    st.mask_changed = false;
    st.overlay = {};
    const std::optional<FreezeMaskBytes> mask = Liquify::freeze_mask_bytes(session);
    if (!mask || !app.canvas.textures) return;
    const Rect r = mask->region;
    // A negative side would wrap to a huge unsigned number; as 0 it yields an empty picture, and
    // the check below returns.
    const FreezeOverlayPixels picture =
        freeze_overlay_pixels(mask->bytes, uint32_t(std::max(r.width, 0)), uint32_t(std::max(r.height, 0)));
    if (picture.rgba.empty()) return;
    platform::TextureSampling nearest;
    nearest.nearest_magnify = nearest.nearest_minify = true;
    const platform::TextureHandle made =
        app.canvas.textures->create(picture.width, picture.height, picture.rgba.data(), nearest);
    if (made) st.overlay = platform::OwnedTexture(app.canvas.textures, made);
    st.overlay_rect = r;
}

}  // namespace

// `st` carries the stroke from one call to the next. After the press, last_point moves only when a
// dab accounts for the distance, so slow movement adds up: in mode 0 with size 120 the step is 10,
// and three frames of 4 pixels in a straight line give nothing, nothing, then one push of 12.
std::vector<LiquifyDab> plan_liquify_dabs(LiquifyToolState& st, ViewPoint p, bool held, double now, float size) {
    std::vector<LiquifyDab> dabs;
    if (!held) {
        st.stroke_active = false;
        return dabs;
    }
    if (!st.stroke_active) {
        dabs.push_back({p.x, p.y, 0.f, 0.f});
        st.stroke_active = true;
        st.last_point = p;
        st.last_dab_time = now;
        return dabs;
    }
    const float dx = p.x - st.last_point.x, dy = p.y - st.last_point.y;
    const float d = std::hypot(dx, dy);
    const float mask_step = std::max(size / 8.f, 1.f);
    if (st.mode >= kFreezeMaskMode && st.mode <= 6 && d >= mask_step) {
        // Long mask moves are filled evenly: size 80 gives a step of 10, so a move of 25 makes
        // ceil(2.5) = 3 dabs at one third, two thirds and the end, about 8.3 apart.
        const int n = int(std::ceil(d / mask_step));
        for (int i = 1; i <= n; ++i) {
            const float t = float(i) / float(n);
            dabs.push_back({st.last_point.x + dx * t, st.last_point.y + dy * t, 0.f, 0.f});
        }
        st.last_point = p;
    } else if (d >= std::max(size / 12.f, 1.f)) {
        // The push starts where the pointer was, by how far it went.
        dabs.push_back({st.last_point.x, st.last_point.y, dx, dy});
        st.last_point = p;
        st.last_dab_time = now;
    } else if (works_in_place(st.mode) && now - st.last_dab_time >= kRepeatSeconds) {
        // No push, and last_point stays, so the small movement so far still counts towards the
        // next push.
        dabs.push_back({st.last_point.x, st.last_point.y, 0.f, 0.f});
        st.last_dab_time = now;
    }
    return dabs;
}

void begin_liquify(App& app) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    if (Status plain = ensure_active_pixels_editable(*session); !plain.ok())
        return app.queue_message(plain.error().user_message());
    if (Status begun = Liquify::begin(*session); !begun.ok()) return app.queue_message(begun.error().user_message());
    // Reached only when both steps above succeeded, so a refused layer leaves app.liquify as it
    // was.
    app.liquify.emplace();
    app.liquify->view_id = view->view_id;
    app.liquify->mode = app.last_liquify_mode;
}

void finish_liquify(App& app, bool commit) {
    DocView* view = liquify_view(app);
    // The view has to be found first, since the lookup reads app.liquify; emptying it here ends
    // the session even when its window is gone.
    std::optional<LiquifyToolState> st = std::exchange(app.liquify, std::nullopt);
    if (!st || !view) return;
    EditSession* session = edit_session_of(*view);
    if (!session) return;
    // A session that only painted the mask passes false here even when `commit` is set.
    if (Status done = Liquify::commit(*session, commit && st->warp_changed); !done.ok())
        app.queue_message(done.error().user_message());
    view->mark_changed();
}

void set_liquify_freeze_mask(App& app, uint8_t what) {
    DocView* view = liquify_view(app);
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!app.liquify || !session) return;
    // The core's fill codes: 0 clear, 1 all, anything else inverts.
    if (Status done = Liquify::set_freeze_mask(*session, what); !done.ok())
        return app.queue_message(done.error().user_message());
    // The picture is not rebuilt here; the flag leaves that to draw_liquify_overlays.
    app.liquify->mask_changed = true;
    view->mark_changed();
}

void confirm_liquify_left_behind(App& app) {
    if (!app.liquify) return;
    const DocView* active = app.active_view();
    if (!active || active->view_id != app.liquify->view_id) finish_liquify(app, true);
}

bool liquify_has_freeze_mask(const App& app) {
    if (!app.liquify) return false;
    // Looked up directly rather than through liquify_view, which may also move the document into
    // the window; this query changes nothing.
    const std::optional<size_t> index = app.index_of_view(app.liquify->view_id);
    if (!index) return false;
    auto* core = dynamic_cast<const CoreDocumentSession*>(app.docs.documents[*index].session.get());
    return core && Liquify::freeze_mask_bytes(core->session()).has_value();
}

void draw_liquify_overlays(App& app, DocView& view, ImDrawList& dl, const CanvasRect& canvas, const CanvasResponse& r) {
    if (!app.liquify || app.liquify->view_id != view.view_id) return;
    const std::optional<ViewPoint> screen = r.interact_pos ? r.interact_pos : (r.hovered ? r.hover_pos : std::nullopt);
    if (!screen) return;
    // Comes after the pointer check, so without a pointer position the flag stays set and the
    // rebuild waits.
    if (app.liquify->mask_changed)
        if (const EditSession* session = edit_session_of(view)) rebuild_freeze_overlay(app, *session);
    const LiquifyToolState& st = *app.liquify;
    if (st.overlay.handle()) {
        const Rect& o = st.overlay_rect;
        // Clockwise from the top left, matching the default texture corners of AddImageQuad.
        const Quad doc{ViewPoint{float(o.x), float(o.y)}, ViewPoint{float(o.right()), float(o.y)},
                       ViewPoint{float(o.right()), float(o.bottom())}, ViewPoint{float(o.x), float(o.bottom())}};
        const Quad q = view_document_to_screen(doc, view, canvas.min);
        dl.AddImageQuad(st.overlay.handle(), ImVec2(q[0].x, q[0].y), ImVec2(q[1].x, q[1].y), ImVec2(q[2].x, q[2].y),
                        ImVec2(q[3].x, q[3].y));
    }
    // The brush circle is the overlays' brush ring, drawn for any tool while Liquify runs.
}

bool liquify_edit_open(const App& app) { return app.liquify.has_value(); }

void liquify_brush_input(App& app, const CanvasRect& canvas, const CanvasResponse& r) {
    DocView* view = liquify_view(app);
    if (!view || view != app.active_view()) return;
    const std::optional<ViewPoint> screen = r.interact_pos ? r.interact_pos : (r.hovered ? r.hover_pos : std::nullopt);
    if (!screen) return;
    LiquifyToolState& st = *app.liquify;
    const ViewPoint p = view_screen_point_to_document(*view, canvas.min, *screen);
    const float size = app.tool_options.brush[0];
    // Read before plan_liquify_dabs, which sets stroke_active on the press itself; so this is true
    // from the second held frame on.
    const bool continuing = st.stroke_active && r.pointer_down;
    // The toolkit's input time: scripted runs step it by whole frames, so a held Bloat
    // places the same dabs on every run.
    const std::vector<LiquifyDab> dabs = plan_liquify_dabs(st, p, r.pointer_down, ImGui::GetTime(), size);
    // Twirl, Pucker and Bloat keep working while the pointer rests: another frame in 50 ms.
    if (continuing && works_in_place(st.mode)) app.want_frame_after(kRepeatSeconds);
    if (dabs.empty()) return;
    // A mode past 6 acts as mode 0, in line with plan_liquify_dabs, which gives it neither mask
    // filling nor repeats.
    const uint8_t mode = st.mode >= 7 ? 0 : uint8_t(st.mode);
    if (mode < kFreezeMaskMode) st.warp_changed = true;
    else st.mask_changed = true;
    EditSession* session = edit_session_of(*view);
    if (!session) return;
    for (const LiquifyDab& dab : dabs) {
        Result<Rect> box = Liquify::apply_brush(*session, mode, dab.x, dab.y, dab.dx, dab.dy, size * 0.5f, 1.f);
        // An error drops the frame's remaining dabs; the areas of the earlier ones are already
        // marked for redraw.
        if (!box) return app.queue_message(box.error().user_message());
        if (!box->empty()) view->mark_rect_changed(*box);
    }
}

}  // namespace orvane
