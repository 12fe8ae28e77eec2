#pragma once
// Flattening the visible layer tree into one picture: the layer-stack walk (clipping,
// knockout, channel restrictions, adjustment layers) and the drawing of single layers
// (groups, masks, blend-if, styles).
#include <vector>

#include "pixels/dense_buffer.h"
#include "model/document.h"

namespace orvane {

// The document's visible layers flattened over `rect`, each pixel as in the composite of
// the whole canvas (interior layer effects take the canvas around `rect` into account).
DenseBuffer composite_visible_layers(const Document& doc, const Rect& rect);

// Composites a list of sibling layers (bottom first) onto the buffer in place.
void composite_layer_stack(const LayerChildren& layers, DenseBuffer& buffer, bool top_level);

// Mixes the buffer toward the backdrop where the layer is opaque.
void knock_out_layer(const Layer& layer, DenseBuffer& buffer, const DenseBuffer& backdrop);

// Runs the adjustment layer's operation on everything below it and blends the result back.
void apply_adjustment_layer(DenseBuffer& buffer, const Adjustment& adjustment, const Layer& layer);

// True when the layer or any descendant knocks out.
bool layer_tree_uses_knockout(const Layer& layer);

// Draws the layer onto the buffer as its place in the stack demands.
void render_layer_for_composite(const Layer& layer, DenseBuffer& buffer);

// Draws the layer alone into a zeroed buffer: Normal, full opacity and fill, masks
// applied, no blend-if, no style.
void render_layer_isolated(const Layer& layer, DenseBuffer& buffer);

}  // namespace orvane
