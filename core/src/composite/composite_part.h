#pragma once
// A part of the picture that matches the whole: interior layer effects (inner shadows,
// inner glow, satin) are drawn from the transparent pixels around a layer's edge, so a
// rectangle cut near an edge is flattened with that much of the canvas around it.
#include <cstdint>

#include "model/document.h"
#include "pixels/dense_buffer.h"

namespace orvane {

// The largest interior-effect reach of any drawn style in the tree, groups' children
// included (0 when no style has interior effects).
int32_t interior_effect_reach_of_tree(const LayerChildren& layers);

// The visible layers flattened over `rect`, each pixel as the whole canvas's composite
// has it: composited over `rect` grown by the tree's interior-effect reach (not past the
// canvas, beyond what `rect` itself covers) and cut back to `rect`.
DenseBuffer composite_visible_part(const Document& doc, const Rect& rect);

}  // namespace orvane
