#pragma once
// How a new selection mask meets the current one, tile by tile: absent tiles follow
// rules instead of being read as zeros, and unchanged tiles stay shared with the inputs.
#include <cstdint>
#include <functional>

#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

// Per pixel, with a the current and b the new value: Replace b, Add a + b − a·b,
// Subtract max(0, (1 − b)·a), Intersect a·b.
enum class SelectionMode : uint8_t { Replace = 0, Add = 1, Subtract = 2, Intersect = 3 };

// f(current, other) folds a value of b into the result. It must keep x when the other is
// 0 and give the other's value when x is 0: tiles only one side holds bypass it.
using MaskCombineFn = std::function<float(float, float)>;

// A new mask; neither input changes.
MaskTiles combine_masks(const MaskTiles& a, const MaskTiles& b, SelectionMode mode);
// a with every tile of b folded in through f; b's tiles where a has none are shared as they are.
MaskTiles combine_masks_with(const MaskTiles& a, const MaskTiles& b, const MaskCombineFn& f);
// combine_masks_with by the maximum (a selection grown dab by dab).
MaskTiles union_masks_max(const MaskTiles& a, const MaskTiles& b);
// 1 − value inside `r` (1 where the mask has no tile), nothing outside it.
MaskTiles invert_mask_in_rect(const MaskTiles& mask, const Rect& r);
// f(value) at every pixel of the mask's tiles inside `r`, nothing outside it; a tile is
// kept only when one of its new values is above 0. f must map 0 to 0 (absent tiles stay
// absent).
MaskTiles map_mask_in_rect(const MaskTiles& mask, const Rect& r, const std::function<float(float)>& f);

}  // namespace orvane
