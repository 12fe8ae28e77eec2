#pragma once
// The Filter Gallery's live preview: the result of every effect of the last rendered
// stack is kept, so a changed stack re-runs only the effects after its longest unchanged
// beginning.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "model/edit_session.h"
#include "base/layer_id.h"
#include "model/param_map.h"
#include "pixels/tile_map.h"

namespace orvane {

// One enabled effect as rendered: its id, its parameters and the stack's tiles after it.
struct GalleryPreviewStep {
    std::string op_id;
    ParamMap params;
    TileMap tiles;
};

// The running preview's record in the session: the layer, its pixels from before the
// preview and the step cache.
struct GalleryPreviewState {
    LayerId layer;
    TileMap before;
    std::vector<GalleryPreviewStep> steps;
    // The ids of the effects the last update ran, in order.
    std::vector<std::string> effects_run;
};

// Starts a preview of the active raster layer (ending any earlier one); fails when there
// is no such layer.
Status begin_gallery_preview(EditSession& session);

// The new preview tiles for the stack of `params` ("no preview" when none runs). Runs the
// enabled effects from the first one that differs from the cache (same id and equal
// parameters), each inside the document's selection. A failing effect's error is
// returned and the cache kept as it was. The tiles that the cache alone holds count
// against the history's budget: past it, the cache keeps its longest beginning that fits.
Result<TileMap> update_gallery_preview(EditSession& session, const ParamMap& params);

// The running preview, or null.
const GalleryPreviewState* gallery_preview(const EditSession& session);

// Ends the preview (its cache goes with it).
void end_gallery_preview(EditSession& session);

}  // namespace orvane
