#pragma once
// The selection's edge as the canvas draws it: axis-parallel segments on the pixel grid
// between selected (value ≥ 0.5) and unselected pixels, merged into maximal runs.
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

// (x0, y0, x1, y1) on pixel boundaries: the line x = k runs between columns k − 1 and k.
struct EdgeSegment {
    int32_t x0, y0, x1, y1;
    friend bool operator==(const EdgeSegment&, const EdgeSegment&) = default;
};

// The segments within the view grown by one pixel: horizontal ones (by y, then x)
// followed by vertical ones (in the order their runs close).
std::vector<EdgeSegment> selection_edge_segments(const MaskTiles& mask, const Rect& view);

}  // namespace orvane
