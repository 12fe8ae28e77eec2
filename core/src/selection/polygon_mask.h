#pragma once
// Free-form selections and vector shapes as masks: rings scan-converted with
// anti-aliased coverage under the non-zero winding rule, and a path's stroke as a band
// with round ends. Every rasteriser works only inside a limit rectangle (the document)
// grown by kRasterMargin, so an outline far beyond the canvas never asks for memory in
// proportion to its extent.
#include <cstdint>
#include <span>
#include <vector>

#include "base/rect.h"
#include "model/vec_path.h"
#include "pixels/tile_map.h"

namespace orvane {

// A closed outline: edges from each point to the next and from the last to the first.
using Ring = std::vector<Point2f>;

inline constexpr int32_t kRasterMargin = 16;

// Coverage of the area the rings enclose together (one winding count over all of them);
// no rings give an empty mask. Pixels outside `limit` grown by the margin stay 0.
MaskTiles rasterize_polygon_mask(std::span<const Ring> rings, const Rect& limit);
// One lasso outline; fewer than 3 points give an empty mask.
MaskTiles polygon_selection_mask(std::span<const Point2f> points, const Rect& limit);
// The rings of at least 3 points rasterised together.
MaskTiles polygon_rings_mask(std::span<const Ring> rings, const Rect& limit);
// A whole path filled: every sub-path flattened (closed ones with their closing segment).
MaskTiles path_fill_mask(const VecPath& path, const Rect& limit);
// A band of `width` pixels (at least one) along every sub-path, with round ends; where
// segments overlap the larger coverage wins.
MaskTiles stroke_path_mask(const VecPath& path, float width, const Rect& limit);

}  // namespace orvane
