#pragma once
// The two primitive selection shapes: a rectangle of ones and an anti-aliased ellipse.
#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

// Value 1 at every pixel of `r`; whole tiles inside it are written as one block.
MaskTiles mask_from_rect(const Rect& r);
// The ellipse inscribed in `r` with a ramp about one pixel wide across its boundary
// (0.5 where a pixel centre lies on it).
MaskTiles ellipse_mask(const Rect& r);
// The same ellipse made only where it meets `limit`: a drag far larger than the document
// costs no more than the limit holds.
MaskTiles ellipse_mask_within(const Rect& r, const Rect& limit);

}  // namespace orvane
