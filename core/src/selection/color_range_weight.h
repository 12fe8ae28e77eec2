#pragma once
// How strongly a pixel belongs to a colour range sampled in CIE L*a*b*: a box of rounded
// Lab values with a soft fall-off of half-widths F (lightness) and G (a and b). Replace
// Color decides with it which pixels it changes. Only the Lab-box kind exists so far.
#include <array>
#include <cstdint>

#include "pixels/pixel.h"

namespace orvane {

using RoundedLab = std::array<int32_t, 3>;

struct ColorRangeSpec {
    int32_t fuzz_l = 0;   // F = floor(fuzziness + 0.5)
    int32_t fuzz_ab = 0;  // G = floor(fuzziness / 3 + 0.5)
    RoundedLab low{};
    RoundedLab high{};
};

// L × 2.55, a and b of the straight colour, each floor(… + 0.5).
RoundedLab rounded_lab_of_color(float r, float g, float b);

// A box around one colour (low = high = its rounded Lab).
ColorRangeSpec color_range_around(float fuzziness, const RoundedLab& lab);

// The smallest of the three channel fall-offs of `lab` against the box, 0 … 1.
float lab_box_falloff(const ColorRangeSpec& spec, const RoundedLab& lab);

// The fall-off of the pixel's rounded Lab, its colour clamped to 0 … 1 first.
float color_range_weight(const ColorRangeSpec& spec, const Rgba& pixel);

}  // namespace orvane
