#pragma once
// Auto-Blend Layers: layer masks that blend overlapping shots of the target layers, as a
// panorama (cross-fades across the overlaps) or as a focus stack (the sharpest layer
// wins each pixel).
#include <optional>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "pixels/tile_map.h"

namespace orvane {

// One optional mask per rectangle (stacking order, bottom first): none for the first and
// for every rectangle that overlaps nothing below it; otherwise, inside the rectangle,
// grey w = own / (own + prev), own the pixel's distance to its rectangle's edge (1 on the
// border) and prev the largest such distance among the earlier rectangles holding it
// (w = 1 where none does). Nothing is written outside the rectangle.
std::vector<std::optional<TileMap>> panorama_blend_masks(const std::vector<Rect>& rects);

// Gives the target pixel layers (two or more, bottom first) blend masks as one step
// "Auto-Blend Layers"; `stack` picks Stack Images, else Panorama. A panorama whose layers
// do not overlap records nothing. Fails with "select two or more layers to blend" or
// "the area is too large to process".
Status auto_blend_layers(EditSession& session, bool stack);

}  // namespace orvane
