#include "tools/selection_commits.h"

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "app/app.h"
#include "base/cancel_flag.h"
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

namespace {

constexpr const char* kQuickSelectionTool = "Quick Selection Tool";

// Whether a dab of this brush reads more than a frame's share: its whole search box (as
// if no edge cut it, so that every dab of a stroke is judged alike) times the layers the
// composite reads.
bool dab_fits_frame(const EditSession& session, float radius, bool all_layers) {
    const int64_t side = 2 * int64_t(quick_select_box_half_size(radius));
    const Result<LayerId> active = session.active_layer_id();
    const bool own_layer = !all_layers && active.ok() && session.document.layer_tiles(*active).ok();
    return fits_frame_share(side * side, own_layer ? 1 : int64_t(session.document.layers.size()), kFrameShareOfDab);
}

// The selection each dab of the strokes under way leaves, worked out on the work's thread
// in the dabs' order from the selection the first stroke began with, so that the frames
// only set it (its parts alone touch it, one after another). The work holds it (through
// what Escape puts back) for as long as it may take another stroke (SelectionWork::reopen);
// it goes with the work.
struct DabChain {
    uint64_t view_id = 0;
    std::optional<MaskTiles> selection;
};

std::weak_ptr<DabChain>& chain_under_way() {
    static std::weak_ptr<DabChain> chain;
    return chain;
}

// Queues the dab's mask and the selection it leaves, worked out from a copy of the
// document; the frame that finds it done sets it, in the order of the dabs.
void queue_dab(App& app, const std::shared_ptr<DabChain>& chain, const std::shared_ptr<const Document>& document,
               std::optional<LayerId> active, int32_t x, int32_t y, float radius, bool subtract, bool finish,
               bool all_layers) {
    app.selection_work.add([=]() -> Result<WorkCommit> {
        const std::optional<MaskTiles> dab = quick_select_dab_mask(*document, active, x, y, radius, all_layers);
        if (stop_raised()) return CoreError::stopped();
        std::optional<MaskTiles> next;
        if (dab) {
            next = quick_select_next(chain->selection, *dab, subtract);
            if (next) chain->selection = next;
        }
        auto held = std::make_shared<std::optional<MaskTiles>>(std::move(next));
        const bool made = dab.has_value();
        return WorkCommit([held, made, finish](EditSession& session) {
            return quick_select_settle(session, made, std::move(*held), finish);
        });
    });
    if (finish) app.selection_work.close();
}

}  // namespace

void run_quick_selection_step(App& app, int32_t x, int32_t y, bool subtract, bool finish) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    const float radius = app.tool_options.brush[0] * 0.5f;
    const bool all_layers = app.tool_options.sample_all_layers;
    auto& apart = app.tool_input.quick_stroke_apart;
    if (apart && (apart->view_id != view->view_id || !app.selection_work.running() || !app.selection_work.open())) {
        // Escape dropped the stroke (or its document changed): the rest of it does nothing.
        if (finish) apart.reset();
        return;
    }
    // Windowless runs work every dab out in its frame: their steps see its result. A dab
    // that follows a stroke still worked out goes after it, whatever its size.
    const bool follows_work = app.selection_work.running() && app.selection_work.label() == kQuickSelectionTool &&
                              app.selection_work.view_id() == view->view_id;
    if (!apart && !follows_work && (app.run.settings_frozen || dab_fits_frame(*session, radius, all_layers))) {
        const Status s = quick_select_at(*session, x, y, radius, subtract, finish, all_layers);
        if (!s.ok()) app.queue_message(s.error().user_message());
        return;
    }
    if (!apart) {
        // A stroke begun while the one before it is still worked out follows it in the same work.
        const std::shared_ptr<DabChain> chain = chain_under_way().lock();
        if (!chain || chain->view_id != view->view_id || !app.selection_work.reopen(view->view_id, kQuickSelectionTool)) {
            auto fresh = std::make_shared<DabChain>(DabChain{view->view_id, session->document.selection});
            chain_under_way() = fresh;
            app.selection_work.begin(view->view_id, view->session->edit_count(), kQuickSelectionTool);
            // Escape puts back the selection from before the stroke; this also keeps the chain
            // for as long as the work lasts.
            app.selection_work.set_put_back([fresh](EditSession& s) {
                if (s.quick_select_start) s.document.selection = *std::exchange(s.quick_select_start, std::nullopt);
                return Status{};
            });
        }
        // One copy of the document for the stroke: its pixels do not change while it lasts.
        apart = ToolInputState::QuickStrokeApart{view->view_id, std::make_shared<const Document>(session->document)};
    }
    std::optional<LayerId> active;
    if (Result<LayerId> id = session->active_layer_id()) active = *id;
    const std::shared_ptr<DabChain> chain = chain_under_way().lock();
    if (!chain) {
        // The work that held it has gone.
        if (finish) apart.reset();
        return;
    }
    queue_dab(app, chain, apart->document, active, x, y, radius, subtract, finish, all_layers);
    if (finish) apart.reset();
}

}  // namespace orvane
