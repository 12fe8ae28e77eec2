#pragma once
// The passes a blur of a given radius runs, listed in order, so that a walk which carries
// them out band by band runs exactly the passes blur_buffer_by_radius runs over a whole
// buffer (blur_passes.h).
#include <cstdint>
#include <vector>

namespace orvane {

struct BlurStep {
    enum class Kind { BoxRows, BoxColumns, KernelRows, KernelColumns, RoundToGrid };
    Kind kind;
    uint32_t radius = 0;      // the box passes
    std::vector<float> taps;  // the kernel passes (centre at size / 2)
};

// Whether the passes of `radius` round onto the 8-bit grid when the buffer lies on it.
bool blur_steps_may_round(float radius);

// The passes blur_buffer_by_radius(radius) runs, in order, over a buffer that lies on the
// 8-bit grid (is_on_8bit_grid) or not; none for a radius of 0 or below.
std::vector<BlurStep> blur_steps_for_radius(float radius, bool on_grid);

}  // namespace orvane
