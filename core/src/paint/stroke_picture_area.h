#pragma once
// Where a brush stroke's pixels can have changed the composite: its dabs, and as far around
// them as the styles of its layer and of the groups holding it reach (a shadow or glow
// beside the dabs, an inner shadow within the content near them).
#include <optional>

#include "base/layer_id.h"
#include "base/rect.h"
#include "model/document.h"

namespace orvane {

// `dabs` grown by those reaches, held to the canvas; none when the reach has no bound or
// the layer is not one of the tree's (or a tree layer's mask), so the whole picture may
// have changed.
std::optional<Rect> stroke_picture_area(const Document& doc, LayerId layer, const Rect& dabs);

}  // namespace orvane
