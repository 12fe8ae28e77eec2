#pragma once
// The pseudo-random pattern of the Dissolve mode.
#include <cstdint>

namespace orvane {

// The threshold 0 … 1 for the pixel at (x, y); a pixel is drawn when its weight is strictly
// greater. The same position always gives the same threshold.
float dissolve_threshold(int32_t x, int32_t y);

}  // namespace orvane
