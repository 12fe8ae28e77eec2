#include "tools/move_tool.h"

#include <cmath>

#include "base/numeric.h"
#include "image/layer_transform.h"
#include "tools/move_preview_life.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

int32_t whole_pixel(float v) { return std::isnan(v) ? 0 : saturate_cast<int32_t>(std::floor(double(v))); }

const Layer* topmost_in(const LayerChildren& list, int32_t x, int32_t y) {
    for (size_t i = list.size(); i-- > 0;) {
        const Layer& l = list[i];
        if (!l.props.visible || !(l.props.opacity > 0.f)) continue;
        if (const LayerChildren* children = l.children()) {
            if (const Layer* found = topmost_in(*children, x, y)) return found;
        } else if (const TileMap* tiles = l.tiles(); tiles && tiles->read_pixel(x, y).a > 0.05f) {
            return &l;
        }
    }
    return nullptr;
}

std::pair<int32_t, int32_t> move_offset(const drag::MoveLayers& drag, ViewPoint at) {
    return {round_offset(at.x - drag.start.x), round_offset(at.y - drag.start.y)};
}

}  // namespace

std::optional<LayerId> topmost_layer_at(const Document& doc, int32_t x, int32_t y) {
    const Layer* l = topmost_in(doc.layers, x, y);
    return l ? std::optional<LayerId>(l->id) : std::nullopt;
}

void pick_layer_for_move(App& app, DocView& view, ViewPoint at, ModifierFlags mods) {
    const bool ctrl = (mods & kModCtrl) != 0;
    if (app.tool_options.auto_select == ctrl) return;
    EditSession* session = edit_session_of(view);
    if (!session) return;
    const Document& doc = session->document;
    std::optional<LayerId> found = topmost_layer_at(doc, whole_pixel(at.x), whole_pixel(at.y));
    if (!found) return;
    if (app.tool_options.auto_select_groups)
        for (const Layer& root : doc.layers)
            if (root.id == *found || (root.children() && find_layer_in_tree(*root.children(), *found))) {
                found = root.id;
                break;
            }
    session->active_layer = *found;
}

std::optional<drag::MoveLayers> begin_move_drag(App& app, ViewPoint start, ModifierFlags mods) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return std::nullopt;
    pick_layer_for_move(app, *view, start, mods);
    if (Status begun = begin_layers_move(*session); !begun.ok()) {
        app.queue_message(begun.error().user_message());
        return std::nullopt;
    }
    begin_move_snapping(app.tool_input.move_snapping, *view, app.run.settings.view);
    start_move_preview(app, app.docs.active_document);
    return drag::MoveLayers{start};
}

void move_drag_step(App& app, const drag::MoveLayers& drag, ViewPoint at, ModifierFlags mods) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    auto [dx, dy] = move_offset(drag, at);
    if (mods & kModCtrl) {
        app.tool_input.move_snapping.lines.clear();
    } else {
        std::tie(dx, dy) = snap_move_offset(app.tool_input.move_snapping, *view, app.run.settings.view, dx, dy);
    }
    if (auto& preview = app.canvas.move_preview_state) {
        preview->offset_x = dx;
        preview->offset_y = dy;
        return;
    }
    if (preview_layers_move(*session, dx, dy).ok()) view->mark_changed();
}

Status commit_move_drag(App& app, const drag::MoveLayers& drag, ViewPoint end, ModifierFlags mods) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    auto [dx, dy] = move_offset(drag, end);
    if (view && !(mods & kModCtrl))
        std::tie(dx, dy) = snap_move_offset(app.tool_input.move_snapping, *view, app.run.settings.view, dx, dy);
    app.tool_input.move_snapping = MoveSnapping{};
    end_move_preview(app);
    if (!session) return {};
    std::optional<MoveInProgress>& pending = session->tool_state<MoveInProgress>();
    if (!pending) return {};
    LayerSnapshots snapshots = std::move(pending->snapshots);
    pending.reset();
    LayerTransform transform;
    transform.offset_x = float(dx);
    transform.offset_y = float(dy);
    return commit_layers_transform(*session, std::move(snapshots), transform, "Move");
}

}  // namespace orvane
