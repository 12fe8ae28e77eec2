#pragma once
// Image > Image Rotation (the whole canvas) and Edit > Transform's flips and quarter
// turns (the layers a transform acts on), each one undo step; and Transform Again, which
// repeats the last of the latter.
#include <cstdint>
#include <string>

#include "base/result.h"
#include "image/canvas_change.h"

namespace orvane {

class EditSession;

// The last layer flip or turn, kept in the session (tool_state) for Transform Again.
struct LastTransformCommand {
    uint8_t kind = 0;
    std::string label;
};

// Turns every raster layer and layer mask with the canvas (kind as flip_rotate_raster),
// carries smart-object placement, the quick-mask layer, alpha channels and vector masks
// along, swaps the canvas size for quarter turns, turns the opened picture's placement
// (so the history state follows) and drops the selection ("Deselect"): one step named `label`. Locks are not consulted.
Status rotate_canvas(EditSession& session, uint8_t kind, const std::string& label);
// Its work apart from its recording (canvas_change.h); rotate_canvas is the two in a row.
Result<CanvasChangeWork> rotate_canvas_work(const EditSession& session, uint8_t kind, const std::string& label);
Result<CanvasChange> turned_canvas_change(const Document& doc, uint8_t kind, const std::string& label);

// Flips or turns the move targets' pixels about the centre of their joint content
// bounds, with a target's smart-object placement and vector mask, leaving the canvas, the
// selection and the pixel masks as they are: one step named `label`. "layer is empty" when no target has a pixel with alpha above 0; the errors of
// resolve_move_targets. On success Transform Again repeats it
// (transform_again, image/layer_transform.h).
Status flip_rotate_layers(EditSession& session, uint8_t kind, const std::string& label);

}  // namespace orvane
