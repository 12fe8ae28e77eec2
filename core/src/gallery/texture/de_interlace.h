#pragma once
// De-Interlace: every second row of the work rectangle rebuilt from the other field, by
// duplicating a neighbouring row or by a four-tap interpolation of the rows around it.
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"

namespace orvane {

struct DeInterlaceFlags {
    bool eliminate_even = false;  // "Even Fields": rows 1, 3, 5 … of W are replaced
    bool interpolate = false;     // "Interpolation" rather than "Duplication"
};

// New pixels; only rows inside `work` change, alpha never does.
GalleryPixels apply_de_interlace(const GalleryBuffer& buffer, const Rect& work, DeInterlaceFlags flags);

}  // namespace orvane
