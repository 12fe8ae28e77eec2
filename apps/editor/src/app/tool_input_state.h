#pragma once
// The canvas gesture records of the tool phase that outlive one frame.
#include <optional>

#include "canvas/guide_drag.h"
#include "canvas/tool_drag.h"

namespace orvane {

struct ToolInputState {
    ToolDrag tool_drag;
    std::optional<PolygonLasso> polygon_lasso;
    std::optional<GuideDrag> guide_drag;
};

}  // namespace orvane
