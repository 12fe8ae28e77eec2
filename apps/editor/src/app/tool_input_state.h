#pragma once
// The canvas gesture records of the tool phase that outlive one frame.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/cursor_kind.h"
#include "canvas/guide_drag.h"
#include "canvas/guide_snapping.h"
#include "canvas/move_step_job.h"
#include "canvas/tool_drag.h"

namespace orvane {

class Document;

struct ToolInputState {
    ToolDrag tool_drag;
    std::optional<PolygonLasso> polygon_lasso;
    std::optional<GuideDrag> guide_drag;
    // Set while a Quick Selection stroke's dabs are worked out beside the frames
    // (app/selection_work.h): the view it began in and the copy of its document they read.
    struct QuickStrokeApart {
        uint64_t view_id = 0;
        std::shared_ptr<const Document> document;
    };
    std::optional<QuickStrokeApart> quick_stroke_apart;

    // The tool phase, the brushes and the move tool.
    // The cursor the overlays draw this frame; none unless a tool branch chose one.
    std::optional<CursorKind> cursor;
    // The canvas widget's drag as the previous frame left it (drag start and end are
    // told from its change).
    bool canvas_dragging = false;
    // The last document point the generic path worked with: a drag whose release comes
    // without any pointer position still ends there.
    std::optional<ViewPoint> last_point;
    // Where the cloning tools sample from (an Alt-click) and the offset a stroke fixed.
    std::optional<ViewPoint> clone_source;
    ViewPoint clone_offset;
    bool clone_offset_fixed = false;
    // The colour the mixer brush carries from one stroke to the next.
    std::optional<std::array<float, 4>> mixer_load;
    // The spot-healing brush's type: 1 paints through the brush engine, any other
    // value heals the stroke's area by content.
    int32_t spot_heal_type = 0;
    // The sampled tip of the brush library in use; none: the round tip.
    std::optional<size_t> sampled_tip;
    // The move tool's snap targets and smart-guide lines, gathered when a move begins.
    MoveSnapping move_snapping;
    // In a window, a live move without a preview texture: the offset being made beside the
    // frames and the one the layers show (canvas/move_step_job.h).
    std::shared_ptr<MoveStepJob> move_step_job;
    std::array<int32_t, 2> move_step_shown{0, 0};
    // The rotate-view tool: its drag, and whether a turn applies to every view.
    struct RotateDrag {
        bool active = false;
        ViewPoint start;
        float start_angle = 0.f;
    } rotate_drag;
    bool rotate_all_windows = false;
    // The colour sampler being dragged (its index in the view's samplers).
    struct SamplerDrag {
        bool active = false;
        size_t index = 0;
    } sampler_drag;
    // The ruler's fixed end while one of its ends is dragged.
    std::optional<ViewPoint> measure_start;
    // The Measurement Log's lines, oldest first; kept for the run only.
    std::vector<std::string> measurements;
};

}  // namespace orvane
