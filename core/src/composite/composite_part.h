#pragma once
// Interior layer effects (inner shadows, inner glow, satin) are drawn from the
// transparent pixels around a layer's edge: a part of the picture composited alone is
// composited with that much of the canvas around it and cut back, so that it matches the
// whole picture.
#include <cstdint>
#include <optional>

#include "model/document.h"
#include "pixels/dense_buffer.h"

namespace orvane {

// The largest interior-effect reach of any drawn style in the tree, groups' children
// included (0 when no style has interior effects).
int32_t interior_effect_reach_of_tree(const LayerChildren& layers);

// `rect` grown by the tree's interior-effect reach, not past the canvas beyond what
// `rect` itself covers; none when that adds nothing (no such effect, an empty `rect`,
// or `rect` already reaching the canvas's edges).
std::optional<Rect> interior_effect_context(const Document& doc, const Rect& rect);

// The pixels of `rect` out of `whole`, which covers it.
DenseBuffer cut_buffer(const DenseBuffer& whole, const Rect& rect);

}  // namespace orvane
