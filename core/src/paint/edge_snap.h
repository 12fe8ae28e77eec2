#pragma once
// The magnetic lasso's pull: each point moves to the pixel centre of the strongest luma
// step within a radius, nearer pixels favoured.
#include <cstdint>
#include <vector>

#include "model/vec_path.h"
#include "pixels/dense_buffer.h"

namespace orvane {

// `image` covers the whole document from (0, 0). One point per input point, in order; a
// point with no score above 0.02 in reach stays exactly; a negative radius moves nothing.
std::vector<Point2f> snap_points_to_edges(const DenseBuffer& image, const std::vector<Point2f>& points,
                                          int32_t radius);

}  // namespace orvane
