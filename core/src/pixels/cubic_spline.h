#pragma once
// Natural cubic spline tables through curve points (contours, curves, shear profiles).
#include <cstddef>
#include <span>
#include <vector>

namespace orvane {

// n samples at the inputs k / (n − 1) (k / 1 when n < 3) of the natural cubic spline
// through the first min(|xs|, |ys|) points (x ascending). Inputs at or left of the first
// point give its y, at or right of the last point the last y; samples are not clamped.
// No point gives zeros, one point its y everywhere.
std::vector<float> cubic_spline_lut(std::span<const float> xs, std::span<const float> ys, size_t n);

}  // namespace orvane
