#pragma once
// The interactive sessions that take the canvas from the active tool: the free
// transform's box, the warp's mesh and Liquify's brush. The core keeps the pixels
// (image/live_transform.h, paint/liquify.h); these records keep what the pointer does.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas/doc_view.h"
#include "canvas/layer_step_job.h"
#include "platform/texture_host.h"

namespace orvane {

// The box of a free transform: P0 top-left, P1 top-right, P2 bottom-right, P3
// bottom-left as first laid out, document pixels.
using TransformQuad = std::array<ViewPoint, 4>;

// 0 free (scale and rotate), 1 skew, 2 distort, 3 perspective.
enum class TransformMode : uint8_t { Free = 0, Skew = 1, Distort = 2, Perspective = 3 };

// What a point of the box hits: corner, edge, inside (move), the rotate zone outside a
// corner; an index 0 … 3 for corners and edges.
enum class TransformHandleKind : int8_t { None = -1, Corner = 0, Edge = 1, Inside = 2, Rotate = 3 };

struct TransformHandle {
    TransformHandleKind kind = TransformHandleKind::None;
    uint32_t index = 0;
    bool operator==(const TransformHandle&) const = default;
};

struct FreeTransformSession {
    uint64_t view_id = 0;  // the view whose document is being transformed
    std::string tool;      // the tool active when it began: choosing another commits it
    TransformHandle drag;  // kind None while no handle is held
    ViewPoint drag_start;
    TransformQuad start_quad{};
    TransformQuad initial_quad{};
    TransformQuad quad{};
    bool dirty = false;
    TransformMode mode = TransformMode::Free;
    // A box of more pixels than a frame can warp has its layers warped onto each new box
    // beside the frames, one box at a time and the newest next; the layers show
    // `shown_quad` meanwhile, and the box's outline follows the pointer at once.
    bool apart = false;
    std::shared_ptr<LayerStepJob> job;
    TransformQuad job_quad{};
    TransformQuad shown_quad{};
};

// 16 control points row by row, point 4·row + column.
using WarpGrid = std::array<ViewPoint, 16>;

enum class WarpDragState : uint8_t { WholeMesh = 0, OnePoint = 1, None = 2 };

// One warped layer shown as a picture while a large warp is dragged: its pixels over the
// warp's box, drawn through the mesh at the layer's opacity.
struct WarpPreviewTexture {
    platform::OwnedTexture texture;  // straight RGBA8, linear both ways, clamped
    float opacity = 1.f;
};

struct WarpSession {
    uint64_t view_id = 0;  // the view whose document is being warped
    std::string tool;      // the tool active when it began: choosing another commits it
    WarpDragState drag_state = WarpDragState::None;
    uint32_t drag_index = 0;
    ViewPoint drag_start;
    WarpGrid start_mesh{};
    WarpGrid initial_mesh{};
    WarpGrid mesh{};
    Rect rect;  // the target layers' joint bounds when the warp began
    bool dirty = false;
    // Large warps drag their layers as these pictures (the layers themselves are emptied
    // until the warp ends); empty while the layers are re-rendered each change.
    std::vector<WarpPreviewTexture> preview;
    bool preview_tried = false;  // made once per warp, even when no picture could be made
    // In a window, once a drag of a previewed warp ends its layers are warped through the
    // mesh beside the frames; when made they show it (among the layers around them, as the
    // pictures cannot) in place of the pictures, until the next drag empties them again.
    std::shared_ptr<LayerStepJob> job;
    WarpGrid job_mesh{};
    bool layers_show_mesh = false;  // the layers show `shown_mesh` rather than nothing
    WarpGrid shown_mesh{};
};

// The Liquify session of one view (the core keeps its pixels, displacement and mask).
struct LiquifyToolState {
    uint64_t view_id = 0;  // the view the session belongs to
    double last_dab_time = 0.0;
    bool stroke_active = false;
    ViewPoint last_point;
    uint32_t mode = 0;       // LiquifyMode: 0 Forward Warp … 6 Thaw Mask
    bool warp_changed = false;  // a warp dab was applied in this session
    bool mask_changed = false;  // the freeze mask changed: its overlay is made again
    // The freeze mask shown in red over the canvas (none while the mask is empty) and the
    // document rectangle it covers.
    platform::OwnedTexture overlay;
    Rect overlay_rect;
};

}  // namespace orvane
