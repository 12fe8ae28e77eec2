#pragma once
// The mid-grey mix of Chalk & Charcoal and Conté Crayon: from the grey 128/255 towards the
// background by wb, then towards the foreground by wf, rounded to a whole level.
#include <array>
#include <cmath>

#include "pixels/rgb.h"

namespace orvane {

inline std::array<float, 3> two_colour_mix(const Rgb& background, const Rgb& foreground, float wb, float wf) {
    constexpr float kMid = 0.5019608f;
    const float bg[3] = {background.r, background.g, background.b};
    const float fg[3] = {foreground.r, foreground.g, foreground.b};
    std::array<float, 3> out{};
    for (int c = 0; c < 3; ++c) {
        const float e = kMid + wb * (bg[c] - kMid);
        out[size_t(c)] = std::round((e + wf * (fg[c] - e)) * 255.f) / 255.f;
    }
    return out;
}

}  // namespace orvane
