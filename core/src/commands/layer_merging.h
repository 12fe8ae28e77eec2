#pragma once
// The commands that turn several layers into the pixels of one raster layer: Merge Down,
// Merge Visible, Stamp Visible and Flatten Image, each one undo step, all composited
// through render_layers_to_raster (layers/layers_flattened.h). A failed command records nothing.
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"
#include "image/canvas_change.h"
#include "model/edit_session.h"
#include "layers/layers_flattened.h"
#include "pixels/tile_map.h"

namespace orvane {

// "Merge Down": the active layer into the one below it, which takes opacity 1 and
// Normal with the composite in its pixels. Nothing to do at the bottom of a list.
Status merge_down(EditSession& session);
// Its work: the composite of the two made from a copy of the document (so beside the
// frames); the step is built and recorded on the session when the work is set.
Result<CanvasChangeWork> merge_down_work(const EditSession& session);
// "Merge Visible": the visible root layers into the bottom one of them.
Status merge_visible(EditSession& session);
// Its work, as merge_down_work's.
Result<CanvasChangeWork> merge_visible_work(const EditSession& session);
// "Stamp Visible": a new layer above the active one holding the visible composite.
Result<LayerId> stamp_visible(EditSession& session);
// Its work: the composite from a copy of the document, the layer added when recorded.
Result<CanvasChangeWork> stamp_visible_work(const EditSession& session);
// "Flatten Image": every root layer replaced by one opaque "Background".
Status flatten_image(EditSession& session);
// Its work, as merge_visible_work's.
Result<CanvasChangeWork> flatten_image_work(const EditSession& session);

}  // namespace orvane
