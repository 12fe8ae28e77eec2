#pragma once
// The content rectangles the view fits, snaps and moves against.
#include <optional>

#include "base/rect.h"
#include "canvas/doc_view.h"
#include "model/layer.h"

namespace orvane {

// The bounds of a raster layer's pixels whose alpha is above 0; none for a group or
// an empty layer.
std::optional<Rect> raster_content_bounds(const Layer& layer);

// The union of the content of every layer a move of the view's document acts on.
std::optional<Rect> joint_content_bounds(const DocView& view);

}  // namespace orvane
