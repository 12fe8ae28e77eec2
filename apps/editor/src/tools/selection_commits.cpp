#include "tools/selection_commits.h"

#include <cmath>
#include <utility>

#include "app/app.h"
#include "composite/compositor.h"
#include "paint/edge_snap.h"
#include "selection/feather.h"
#include "selection/mask_shapes.h"
#include "selection/polygon_mask.h"
#include "selection/quick_selection.h"
#include "selection/select_with_mode.h"
#include "tools/drag_rectangle.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

EditSession* active_edit_session(App& app) {
    DocView* view = app.active_view();
    return view ? edit_session_of(*view) : nullptr;
}

Rect document_rect(const EditSession& session) {
    return Rect{0, 0, int32_t(session.document.width), int32_t(session.document.height)};
}

}  // namespace

Status commit_marquee_drag(App& app, const drag::Marquee& drag, ViewPoint end, ModifierFlags mods) {
    EditSession* session = active_edit_session(app);
    if (!session) return {};
    const bool replace = drag.mode == SelectionMode::Replace;
    const Rect r = drag_rectangle(drag.start, end, replace && (mods & kModShift), replace && (mods & kModAlt));
    if (r.empty()) return replace ? session->set_selection(std::nullopt) : Status{};
    const Rect limit = drag_mask_limit(session->document.width, session->document.height);
    MaskTiles mask = drag.ellipse ? ellipse_mask_within(r, limit) : mask_from_rect(Rect::intersection(r, limit));
    if (app.tool_options.feather > 0.f) {
        Result<MaskTiles> feathered = apply_tool_feather(mask, app.tool_options.feather);
        ORVANE_TRY(feathered);
        mask = std::move(*feathered);
    }
    return select_with_mode(*session, std::move(mask), drag.mode);
}

Status commit_lasso_drag(App& app, drag::Lasso drag, ViewPoint end) {
    drag.points.push_back(end);
    if (drag.magnetic) {
        EditSession* session = active_edit_session(app);
        if (!session) return {};
        const DenseBuffer image = composite_visible_layers(session->document, document_rect(*session));
        drag.points = snap_points_to_edges(image, drag.points, app.tool_options.magnetic_width);
    }
    return commit_lasso_selection(app, drag.points, drag.mode);
}

Status commit_lasso_selection(App& app, const std::vector<ViewPoint>& points, SelectionMode mode) {
    if (points.size() <= 2) return {};
    EditSession* session = active_edit_session(app);
    if (!session) return {};
    MaskTiles mask = polygon_selection_mask(points, document_rect(*session));
    if (const float f = app.tool_options.feather; f > 0.f) {
        Result<MaskTiles> feathered = feather_mask(mask, std::sqrt(f * f + 0.15f));
        ORVANE_TRY(feathered);
        mask = std::move(*feathered);
    }
    return select_with_mode(*session, std::move(mask), mode);
}

void run_quick_selection_step(App& app, int32_t x, int32_t y, bool subtract, bool finish) {
    EditSession* session = active_edit_session(app);
    if (!session) return;
    const Status s = quick_select_at(*session, x, y, app.tool_options.brush[0] * 0.5f, subtract, finish,
                                     app.tool_options.sample_all_layers);
    if (!s.ok()) app.queue_message(s.error().user_message());
}

}  // namespace orvane
