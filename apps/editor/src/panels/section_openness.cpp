/*
 * Advances a section's openness by elapsed time and turns it into a clip height, as pure functions
 * whose caller keeps the state.
 */
#include "panels/section_openness.h"

#include <algorithm>
#include <cmath>

namespace orvane {

float next_section_openness(float openness, bool open, float seconds) {
    const float target = open ? 1.f : 0.f;
    if (!std::isfinite(openness)) return target;
    // A zero, negative or non-finite time completes the move at once; 1/60 s moves it by 0.2.
    const float step = std::isfinite(seconds) && seconds > 0.f ? seconds / kSectionAnimationSeconds : 1.f;
    return open ? std::min(1.f, openness + step) : std::max(0.f, openness - step);
}

float section_clip_height(float openness, std::optional<float> full_height) {
    // The negated test also sends NaN to 0.
    if (!(openness > 0.f)) return 0.f;
    if (openness >= 1.f) return full_height.value_or(HUGE_VALF);  // unclipped
    if (!full_height) return kFirstOpeningClip;
    return std::round(openness * *full_height * 32.f) / 32.f;
}

}  // namespace orvane
