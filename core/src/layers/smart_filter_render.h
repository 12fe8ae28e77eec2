#pragma once
// A smart object's pixels with its smart filters: each enabled filter runs on the
// result of the ones before it, blended over it by its mode and opacity, and the whole
// stack is weighed against the unfiltered content by the filter mask.
#include "base/rect.h"
#include "model/smart_object.h"
#include "pixels/tile_map.h"

namespace orvane {

// The filters are on and at least one of them is enabled.
bool smart_filters_live(const SmartObject& smart);

// `content` through every enabled filter in order, each handed `rect` as its context
// rectangle and its own colours; a filter whose operation fails is skipped. No mask.
TileMap run_smart_filters(const SmartObject& smart, const TileMap& content, const Rect& rect);

// The contents placed inside `rect`, filtered and masked: unfiltered when no filter is
// live; the filter mask, when present and switched on, applied once to the whole stack.
TileMap render_smart_object_filtered(const SmartObject& smart, const Rect& rect);

// 1.0 over the union of `rect` and the squares of the content's tiles, grown by one
// tile on every side: the mask a first smart filter gets without a selection.
MaskTiles smart_content_bounds_mask(const Rect& rect, const SmartObject& smart);

// A copy whose quad goes through the projective map taking the corners of `rect`
// (top-left, top-right, bottom-right, bottom-left) onto `quad`; the quad stays when the
// map has no solution.
SmartObject smart_with_transformed_quad(const SmartObject& smart, const Rect& rect, const Quad& quad);

}  // namespace orvane
