#pragma once
// Frames: placeholders for pictures. The Frame Tool paints a grey rectangle or ellipse on
// a new raster layer named "Frame N"; a file placed while such a layer (or the picture
// clipped to it) is active goes into the frame, scaled to cover it and clipped to it.
#include <optional>
#include <string>
#include <string_view>

#include "base/layer_id.h"
#include "base/rect.h"
#include "base/result.h"
#include "model/document.h"
#include "model/edit_session.h"

namespace orvane {

// A frame name: at least six characters, beginning with "Frame " (with the space).
bool is_frame_name(std::string_view name);

// Paints the placeholder (a 2 px border in grey 0.45, the inside in grey 0.72; an ellipse
// inside the rectangle when `elliptical`) on a new layer "Frame N", N one more than the
// frame-named layers of the whole tree, inserted above the active layer as one step.
// "frame is empty" when the rectangle misses the canvas.
Result<LayerId> create_frame_layer(EditSession& session, const Rect& rect, bool elliptical);

// The frame the active layer designates: itself, or when it is clipped the first
// unclipped layer below it; a frame-named raster layer with visible pixels, whose
// bounds are the frame rectangle.
struct FrameTarget {
    LayerId layer;
    Rect frame;
};
std::optional<FrameTarget> active_frame_target(const EditSession& session);

// Where a placed picture of w × h goes in a frame: scaled by the larger of the two
// side ratios (so it covers the frame) and centred on it.
struct FramePlacement {
    float scale = 1.f;
    float x = 0.f, y = 0.f;           // top-left
    float width = 0.f, height = 0.f;  // placed size
};
FramePlacement frame_placement(const Rect& frame, uint32_t width, uint32_t height);

// Places the document into the active frame as a smart object covering it (frame_placement)
// and clipped to it, replacing the picture clipped there, as one step "Place into Frame".
// "the active layer is not a frame" without a target, before anything changes; a later
// failure leaves the steps made so far unmerged.
Result<LayerId> place_into_frame(EditSession& session, const std::string& file_name, Document placed);

}  // namespace orvane
