#pragma once
// Vector paths in polyline form: flattening a sub-path, tracing a mask's outlines along
// pixel edges, and simplifying polylines.
#include <compare>
#include <cstddef>
#include <span>
#include <vector>

#include "base/rect.h"
#include "model/vec_path.h"
#include "pixels/tile_map.h"

namespace orvane {

using Polyline = std::vector<Point2f>;

// The anchors' points joined by straight segments or flattened cubic curves (one point per
// 4 px of chord plus handles, 4 … 200 per curve); a closed sub-path ends where it began.
Polyline flatten_subpath(const SubPath& subpath);
// Closed polylines along the pixel edges between selected (value ≥ 0.5) and unselected
// pixels inside `rect`: clockwise on screen around selected areas, counter-clockwise
// around holes, in the order of their top-left starting corners.
std::vector<Polyline> trace_mask_outlines(const MaskTiles& mask, const Rect& rect);
// Ramer–Douglas–Peucker with `tolerance`, then repeated points dropped; at most three
// points are returned as they are.
Polyline simplify_polyline(std::span<const Point2f> points, float tolerance);
// The recursive core of simplify_polyline, appending to `out`.
void simplify_polyline_rdp(std::span<const Point2f> points, float tolerance, Polyline& out);
// The distance of point a from point 0 against that of point b (total order of floats).
std::weak_ordering cmp_distance_from_first(std::span<const Point2f> line, size_t a, size_t b);

}  // namespace orvane
