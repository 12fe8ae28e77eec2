#pragma once
// The rectangle a marquee, slice, frame, artboard or shape drag spans, and the area
// their masks are made in.
#include <cstdint>

#include "base/rect.h"
#include "canvas/doc_view.h"

namespace orvane {

// From the start to the release: `square` makes both sides the longer one (keeping each
// direction), `from_centre` puts the start in the middle. Corners are rounded half away
// from zero to whole pixels.
Rect drag_rectangle(ViewPoint start, ViewPoint end, bool square, bool from_centre);

// The document grown by its own size on every side: where a drag's mask is made, so a
// drag far beyond the canvas (a zoomed-out view) never asks for more than this.
Rect drag_mask_limit(uint32_t doc_width, uint32_t doc_height);

}  // namespace orvane
