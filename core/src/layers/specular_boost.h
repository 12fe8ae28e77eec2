#pragma once
// A brightening of the highlights of RGBA runs: pixels whose luminance lies above a
// threshold grow brighter with the square of how far above it they lie.
#include <span>

namespace orvane {

// `pixels` holds RGBA floats. Brightness and threshold in percent; brightness ≤ 0 leaves
// everything as it is; alpha never changes.
void boost_specular_highlights(std::span<float> pixels, float brightness, float threshold);

}  // namespace orvane
