#pragma once
// The free transform on the canvas: a four-cornered box over the target layers whose
// corners, edges, inside and (in the free mode) the zone outside the corners are dragged;
// the core re-renders the layers live and records one "Free Transform" on commit.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "canvas/canvas_response.h"
#include "canvas/tool_drag.h"
#include "model/edit_session.h"

namespace orvane {

// The transform commands' modes: "edit.transform.skew" skew, "edit.transform.distort"
// distort, "edit.transform.perspective" and "edit.perspective_warp" perspective; none for
// every other id. (Free Transform, Scale and Rotate keep their numeric dialog.)
std::optional<TransformMode> transform_mode_for_command(std::string_view id);
// "Free Transform", "Skew", "Distort", "Perspective".
const char* transform_mode_name(TransformMode mode);

// The box laid over a rectangle.
TransformQuad quad_over(const Rect& box);

struct TransformHandlePoint {
    TransformHandle handle;
    ViewPoint at;
};
// The four corners, then the four edge midpoints (edge i joins Pi and P(i+1)).
std::vector<TransformHandlePoint> transform_handle_points(const TransformQuad& quad);

// What `p` hits within `radius` (document pixels): the nearest handle, else the nearest
// edge, else the inside; outside the box only the free mode has the rotate zone (three
// radii from a corner).
TransformHandle hit_test_transform_handles(const TransformQuad& quad, TransformMode mode, ViewPoint p, float radius);

// The box a drag of `handle` by (dx, dy) from `start` makes in `mode` (Shift keeps
// proportions free per axis or snaps rotation to 15°, Alt scales about the centre, Ctrl
// moves one corner alone in the free mode).
TransformQuad drag_transform_handle(TransformMode mode, const TransformQuad& start, TransformHandle handle, float dx,
                                    float dy, ModifierFlags mods);

// Starts a transform of the active layers in `mode`; a running one only changes its
// mode. A running warp is put back first. Failures are queued as messages.
void begin_free_transform(App& app, TransformMode mode);
// Ends the warp, then the free transform: with `commit` and a box that moved, one
// "Free Transform" step; else the layers get their pixels back.
void finish_transforms(App& app, bool commit);

// The per-frame input of a running free transform (hover cursor, double-click commit,
// handle drags, live re-render) is `free_transform_input` of tool_entry_points.h.

// The arrow keys while a free transform runs: the whole box moves and is shown there.
void nudge_free_transform(App& app, float dx, float dy);
// Commits a transform or warp whose view is no longer the active one (or is closed), or
// when another tool was chosen meanwhile.
void confirm_transforms_left_behind(App& app);
// The open view of that id; null when it was closed.
DocView* session_view(App& app, uint64_t view_id);

// The start shared by the free transform and the warp: the active view's target layers
// taken for a live transform (a pending polygon lasso dropped); the view and the layers'
// joint bounds, or none without a document or when the layers cannot be taken (the error
// queued as a message).
struct LiveTransformStart {
    DocView* view = nullptr;
    Rect box;
};
std::optional<LiveTransformStart> start_live_transform(App& app);
// The end they share: `commit` (when given) records the live transform of window
// `view_id`'s session, its error queued; without it the layers get their pixels back.
// The view is redrawn either way; nothing when the window was closed.
void end_live_transform(App& app, uint64_t view_id, const std::function<Status(EditSession&)>& commit);

// The hit radius: 8 screen points in document pixels.
float handle_hit_radius(const DocView& view);

}  // namespace orvane
