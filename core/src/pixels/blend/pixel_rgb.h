#pragma once
// The colour part of a straight-alpha pixel, as the blend functions take it.
#include "pixels/pixel.h"
#include "pixels/rgb.h"

namespace orvane {

inline Rgb rgb_of(const Rgba& p) { return {p.r, p.g, p.b}; }

}  // namespace orvane
