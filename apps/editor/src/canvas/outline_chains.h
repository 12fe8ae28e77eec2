#pragma once
// The selection's edge as the ants walk it: the pixel-edge runs joined end to end into
// chains (closed loops, or open where the traced rectangle cuts them), and a chain on a
// view showing more than one document pixel per screen pixel thinned to the points that
// keep it within a pixel of its exact course, so that the ants cost what the screen
// shows rather than what the document holds.
#include <cstdint>
#include <vector>

#include "model/vec_path.h"
#include "selection/selection_outline.h"

namespace orvane {

using ViewPoint = Point2f;

struct GridPoint {
    int32_t x = 0, y = 0;
    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// One walk along the edge: each point a corner of the pixel grid, neighbours one run
// apart; a closed chain ends on its first point.
struct OutlineChain {
    std::vector<GridPoint> points;
    bool closed() const { return points.size() > 2 && points.front() == points.back(); }
};

// The runs joined at their ends, every run walked once (where two corners of selected
// pixels touch, two runs cross and a chain goes over itself). The chains and their
// points follow from the runs alone (the same runs, the same chains).
std::vector<OutlineChain> chain_edge_segments(const std::vector<EdgeSegment>& segments);

// The points of a screen polyline that keep every point of it within `tolerance` of the
// course through them (its first and last kept, a point that turns back kept): on a
// staircase of sub-pixel steps, the few points of the slope it draws.
std::vector<ViewPoint> thin_polyline(const std::vector<ViewPoint>& points, float tolerance);

}  // namespace orvane
