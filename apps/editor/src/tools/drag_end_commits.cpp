// The end of a drag of the generic tools: each kind of drag commits what it meant, then
// the active view is told what may have changed.
#include <type_traits>
#include <utility>
#include <variant>

#include "app/app.h"
#include "tools/move_tool.h"
#include "tools/gradient_commit.h"
#include "tools/paint_strokes.h"
#include "tools/retouch_drag_commits.h"
#include "tools/selection_commits.h"
#include "tools/shape_commits.h"
#include "tools/tool_commits.h"
#include "tools/tool_rect_commits.h"

namespace orvane {

namespace {

// The drags whose commit may rewrite pixels or layers; the selection drags change only
// the selection. A paint stroke marks what it changed itself (finish_paint_stroke): its dabs
// are on screen already, and the whole picture drawn again would hold the frames for nothing.
bool marks_view_changed(const ToolDrag& drag) {
    return std::holds_alternative<drag::ToolRect>(drag) || std::holds_alternative<drag::MoveSelectedPixels>(drag) ||
           std::holds_alternative<drag::HealStroke>(drag) || std::holds_alternative<drag::MoveLayers>(drag) ||
           std::holds_alternative<drag::Gradient>(drag) || std::holds_alternative<drag::BasicShape>(drag) ||
           std::holds_alternative<drag::Shape>(drag);
}

}  // namespace

void handle_shape_selection_tools(App& app, ToolDrag drag, ViewPoint end, ModifierFlags mods) {
    const Status committed = std::visit(
        [&](auto& d) -> Status {
            using D = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<D, drag::None>) {
            } else if constexpr (std::is_same_v<D, drag::Pan>) {
            } else if constexpr (std::is_same_v<D, drag::Marquee>) {
                return commit_marquee_drag(app, d, end, mods);
            } else if constexpr (std::is_same_v<D, drag::Lasso>) {
                return commit_lasso_drag(app, std::move(d), end);
            } else if constexpr (std::is_same_v<D, drag::ToolRect>) {
                return commit_tool_rect_drag(app, d, end, mods);
            } else if constexpr (std::is_same_v<D, drag::MoveSelectedPixels>) {
                return commit_selected_pixels_move(app, d, end);
            } else if constexpr (std::is_same_v<D, drag::HealStroke>) {
                return commit_heal_stroke(app, std::move(d), end);
            } else if constexpr (std::is_same_v<D, drag::QuickSelect>) {
                run_quick_selection_step(app, d.x, d.y, d.subtract, true);
            } else if constexpr (std::is_same_v<D, drag::MoveLayers>) {
                return commit_move_drag(app, d, end, mods);
            } else if constexpr (std::is_same_v<D, drag::PaintStroke>) {
                return finish_paint_stroke(app);
            } else if constexpr (std::is_same_v<D, drag::Gradient>) {
                return commit_gradient_drag(app, d, end);
            } else if constexpr (std::is_same_v<D, drag::BasicShape>) {
                return commit_basic_shape_drag(app, d, end, mods);
            } else if constexpr (std::is_same_v<D, drag::Shape>) {
                return commit_shape_drag(app, d, end, mods);
            }
            return {};
        },
        drag);
    if (!committed.ok()) app.queue_message(committed.error().user_message());
    if (DocView* view = app.active_view(); view && marks_view_changed(drag)) view->mark_changed();
}

}  // namespace orvane
