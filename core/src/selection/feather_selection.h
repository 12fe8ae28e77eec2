#pragma once
// Select > Modify > Feather: the selection feathered over a bounds rectangle.
#include "base/rect.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "pixels/tile_map.h"

namespace orvane {

// The selection feathered by the filters' Gaussian of `radius` over `bounds`: the bounds
// grown by the blur's reach are read (beyond the bounds the nearest edge value repeats,
// or 0 with `canvas_bounds`), blurred, and the part inside the bounds becomes the result.
// Radii the filters' kernel declines are feathered by feather_mask with σ = √(r² + 0.15).
// A radius ≤ 0 gives a copy. Fails only when the area is too large for one buffer.
Result<MaskTiles> feather_selection_mask(const MaskTiles& mask, const Rect& bounds, float radius, bool canvas_bounds);

// The document's selection feathered by `radius` over the canvas, set as "Select" (or
// "Deselect" when nothing is left); "nothing selected" without a selection.
Status feather_document_selection(EditSession& session, float radius, bool canvas_bounds = false);

}  // namespace orvane
