#pragma once
// One layer turned into a small document of its own: the layer composited by itself
// (its mask, style, opacity and blend mode; shown and unclipped) over transparency,
// cropped to what it shows, or kept at the canvas. The source is unchanged.
#include "base/layer_id.h"
#include "base/result.h"
#include "model/document.h"
#include "model/edit_session.h"

namespace orvane {

// A document named after the layer, the size of its rendered content, 8-bit, holding one
// raster layer (id 1, the layer's name, the content's top-left at (0, 0)); next id 2.
// LayerNotFound for an unknown id; "the layer is empty" when nothing renders.
Result<Document> render_layer_alone(const EditSession& session, LayerId layer);

// The same at the source canvas: the document's size, the content where it lies in the
// source (exports of layers to files and SVG copies keep the layout). The same errors.
Result<Document> render_layer_alone_at_canvas(const EditSession& session, LayerId layer);

}  // namespace orvane
