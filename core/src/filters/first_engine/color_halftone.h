#pragma once
// Color Halftone: each colour channel becomes round dots on a square grid turned by the
// channel's screen angle, a dot's area matching the ink around it, anti-aliased by the
// exact area of the disc inside each pixel.
#include <cstdint>

#include "ops/op_kernel.h"

namespace orvane {

// The area of the disc of radius r about the origin that lies in x ≤ b, y ≤ c.
double disc_corner_area(double r, double b, double c);

// The dot radius whose part inside a square cell of half-side `half` covers the share
// `ink` (0 … 1] of the cell, by 40 bisection steps.
double halftone_dot_radius_for_ink(double ink, double half);

// The whole dot radius r used from the "radius" parameter: clamp(round(radius), 4, 127).
int32_t halftone_max_radius(const ParamMap& params);

ApplyOpResult color_halftone_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                   const OpContext& context);

}  // namespace orvane
