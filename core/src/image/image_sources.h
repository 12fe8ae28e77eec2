#pragma once
// The sources the colour operations read whole: the composite, the pixel layer below the
// active one, the top pixel layer or a layer named by id, each as a dense buffer of the
// document's size in straight colour.
#include <cstdint>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "pixels/dense_buffer.h"

namespace orvane {

// The source choices of the colour dialogs, in their option order.
enum class ImageSource : uint32_t { Merged = 0, LayerBelow = 1, TopLayer = 2 };

// The map's pixels over (0, 0, width, height), transparent zero where it has no tile.
// Fails with "the area is too large to process" past the dense-buffer limit.
Result<DenseBuffer> read_tiles_dense(const TileMap& tiles, int32_t width, int32_t height);

// A raster layer that is not an adjustment layer.
bool is_pixel_layer(const Layer& layer);

// The chosen source over the whole canvas; a non-zero `layer_id` names the layer itself.
// Fails with "the source layer no longer exists" (id of no layer, or of a group), "there
// is no layer below", "no pixel layer" or "the area is too large to process". A choice
// past Top Layer reads as Merged.
Result<DenseBuffer> read_image_source(const EditSession& session, uint32_t source, LayerId layer_id);

// The canvas rectangle (0, 0, width, height) of the session's document.
Rect document_rect(const EditSession& session);

}  // namespace orvane
