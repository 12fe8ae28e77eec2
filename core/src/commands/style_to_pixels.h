#pragma once
// Turning a layer's style into pixels: Create Layers (each drawn effect a layer of its
// own beside the layer) and Rasterize Layer Style (the effects drawn into the layer).
// Both leave the layer without style, as one history entry.
#include "base/result.h"
#include "image/canvas_change.h"
#include "model/edit_session.h"

namespace orvane {

// "Create Layers": for every drawn effect instance (dialog order, main before copies)
// that draws anything, a raster layer "<layer>'s <effect>" in the effect's blend mode
// (Normal for the bevel): shadows and the outer glow directly below the layer,
// unclipped; the stroke above, unclipped; the other effects above, clipped. Then the
// style goes; the layer stays active. "no active layer", LayerNotFound, "the layer has
// no style", IsGroup, "the area is too large to process" before anything is recorded.
Status create_layers_from_effects(EditSession& session);
// Its work: the effects drawn from a copy of the layer's tiles (so beside the frames), the
// layers added when recorded; the errors above before anything is worked out.
Result<CanvasChangeWork> create_layers_from_effects_work(const EditSession& session);

// "Rasterize Layer Style": the layer's pixels with its drawn style over the content
// bounds (the canvas without content) grown by the effects' reach; fill becomes 100 %,
// a type layer's text goes, the style goes. "the layer has no style" without a drawn
// style.
Status rasterize_layer_style(EditSession& session);
// Its work, as create_layers_from_effects_work's.
Result<CanvasChangeWork> rasterize_layer_style_work(const EditSession& session);

// The runner's rows "layer.style.create_layer" and "layer.rasterize.layer_style".
void register_style_to_pixels_commands();

}  // namespace orvane
