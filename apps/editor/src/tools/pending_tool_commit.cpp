// Enter on the canvas: the tool's pending work is committed.
#include <optional>
#include <utility>

#include "app/app.h"
#include "tools/crop_tool.h"
#include "tools/perspective_crop_tool.h"
#include "tools/selection_commits.h"
#include "tools/tool_commits.h"
#include "tools/free_transform_session.h"
#include "tools/pen_tools.h"

namespace orvane {

void commit_pending_tool(App& app) {
    if (app.docs.documents.empty()) return;
    // A running transform or warp is committed first and alone.
    if (app.free_transform || app.warp_session) return finish_transforms(app, true);
    // Enter ends the pen's sub-path (its anchors are in the document already).
    end_pen_drawing(app);
    if (app.tools.tool == "crop") return commit_crop(app);
    if (app.tools.tool == "perspective_crop") return commit_perspective_crop(app);
    if (std::optional<PolygonLasso> lasso = std::exchange(app.tool_input.polygon_lasso, std::nullopt)) {
        if (Status s = commit_lasso_selection(app, lasso->points, lasso->mode); !s.ok())
            app.queue_message(s.error().user_message());
        if (DocView* view = app.active_view()) view->mark_changed();
    }
}

}  // namespace orvane
